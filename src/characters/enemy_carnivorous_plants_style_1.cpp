/*
 * Faces the control layer's pointer frame by frame until a live character touches it, then pulls
 * that one under and plays attack, free style and idle in turn through Complete. setAttack spans
 * that chain and holds the facing still. Lava clears Alive, which stops the turning, the contacts
 * and the chain.
 */
#include "characters/enemy_carnivorous_plants_style_1.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void EnemyCarnivorousPlantsStyle_1::Describe(qe::Describer<EnemyCarnivorousPlantsStyle_1>& d) {
    d.Base("EnemyBase")
        .Field("setAttack", &EnemyCarnivorousPlantsStyle_1::setAttack)
        .Field("scaleX", &EnemyCarnivorousPlantsStyle_1::scaleX);
}
QE_REGISTER_COMPONENT(EnemyCarnivorousPlantsStyle_1, "EnemyCarnivorousPlantsStyle_1");

void EnemyCarnivorousPlantsStyle_1::Start() {
    // Update builds each facing from this stored value and not from the current scale, so the sign
    // does not swap from frame to frame.
    if (qe::SkeletonAnimation* s = sa.Get()) scaleX = s->transform().localScale().x;
    setAttack = false;
    PlayAnim(kIdle, true);
    // Read once; with no control layer at this point the handle stays empty and Update leaves the
    // facing alone.
    if (ControllGameplay* cg = ControllGameplay::Instance) PointHeader = cg->pointer;
    RegisterComplete();
}

void EnemyCarnivorousPlantsStyle_1::Update() {
    if (!Alive || setAttack) return;
    qe::GameObject* marker = PointHeader.Get();
    qe::SkeletonAnimation* s = sa.Get();
    if (!marker || !s) return;
    const bool markerRight = transform().position().x < marker->transform().position().x;
    const qe::Vec3 sc = s->transform().localScale();
    // With scaleX 0.8 and the plant at x 2, a marker at 5 gives 0.8; one at 1, or exactly at 2,
    // gives -0.8.
    s->transform().SetLocalScale({markerRight ? scaleX : -scaleX, sc.y, 1});
}

void EnemyCarnivorousPlantsStyle_1::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive) return;
    if (other.gameObject().tag == Keysave::lava) {
        Alive = false;
        PlayAnim(kDie, false);
        return;
    }
    // A figure already dead is not eaten, so it must not stop the turning either:
    // no attack would ever end to start it again.
    CharacterBase* c = LiveCharacter(other);
    if (!c) return;
    setAttack = true;
    Character.Reset(c);
    DragDown(*c);
    PlayAnim(kAttack, false);
}

void EnemyCarnivorousPlantsStyle_1::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || !Alive) return;
    const std::string& name = trackEntry->animationName();
    if (name == kAttack) {
        PlayAnim(kFreeStyle, false);
    } else if (name == kFreeStyle) {
        setAttack = false;
        PlayAnim(kIdle, true);
    }
}

}  // namespace quillo
