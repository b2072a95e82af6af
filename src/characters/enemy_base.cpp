/*
 * Gives enemies their shared parts: the way from a contact to the character behind it, animation
 * on track 0, and two deaths to deal. A subclass passes the contact to LiveCharacter and hands a
 * non-null result to DragDown or KillOnTheSpot, which both ignore a figure already dead. Complete
 * is called only after the subclass has run RegisterComplete, which needs the skeleton that Awake
 * settles.
 */
#include "characters/enemy_base.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tweens.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void EnemyBase::Describe(qe::Describer<EnemyBase>& d) {
    d.Field("Alive", &EnemyBase::Alive).Field("sa", &EnemyBase::sa).Op("PlayAnim", &EnemyBase::PlayAnim);
}
QE_REGISTER_COMPONENT(EnemyBase, "EnemyBase");

void EnemyBase::Awake() {
    Alive = true;
    // A skeleton assigned beforehand is kept; the search only fills an empty handle.
    if (!sa) sa.Reset(gameObject().GetComponentInChildren<qe::SkeletonAnimation>(true));
}

void EnemyBase::OnDestroy() {
    UnregisterComplete();
}

void EnemyBase::PlayAnim(const std::string& nameAnim, bool loop) {
    if (qe::SkeletonAnimation* s = sa.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, nameAnim, loop);
}

void EnemyBase::Complete(qe::TrackEntry*) {}

void EnemyBase::PlaySound(std::string AudioManager::*clip) {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->*clip);
}

std::string EnemyBase::CurrentAnim() const {
    qe::SkeletonAnimation* s = sa.Get();
    qe::AnimationState* st = s ? s->state() : nullptr;
    qe::TrackEntry* e = st ? st->GetCurrent(0) : nullptr;
    return e ? e->animationName() : std::string();
}

void EnemyBase::RegisterComplete() {
    UnregisterComplete();
    qe::SkeletonAnimation* s = sa.Get();
    qe::AnimationState* st = s ? s->state() : nullptr;
    if (!st) return;
    qe::Ref<EnemyBase> self(this);
    completeId_ = st->onComplete.Add([self](qe::TrackEntry* e) {
        if (EnemyBase* enemy = self.Get()) enemy->Complete(e);
    });
    completeOn_.Reset(s);
}

void EnemyBase::UnregisterComplete() {
    // Goes by the skeleton that was registered with, not by sa, which may point to another one by
    // now.
    if (qe::SkeletonAnimation* s = completeOn_.Get())
        if (qe::AnimationState* st = s->state()) st->onComplete.Remove(completeId_);
    completeOn_.Reset();
}

CharacterBase* EnemyBase::CharacterOf(qe::Collider2D& other) {
    qe::GameObject& go = other.gameObject();
    // The tag is read from the touched object itself, while the CharacterBase may sit on a parent
    // of it.
    if (go.tag != Keysave::player) return nullptr;
    return go.GetComponentInParent<CharacterBase>();
}

CharacterBase* EnemyBase::LiveCharacter(qe::Collider2D& other) {
    CharacterBase* c = CharacterOf(other);
    return c && c->Alive ? c : nullptr;
}

void EnemyBase::DragDown(CharacterBase& c) {
    if (!c.Alive) return;
    c.DieEnemy();
    // A companion's own death may already have done it; a plain figure's does not.
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->HandBackFrom(c);
    c.UnderGround();
    // The figure is an animation from here on: out of the physics world,
    // nothing pushes it back out of the ground it sinks into.
    if (qe::Rigidbody2D* rb = c.Rig.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetSimulated(false);
    }
    qe::Transform& t = c.transform();
    const qe::Vec3 enemy = transform().position();
    qe::Tweens::Scale(t, 0.f, kShrinkSeconds);
    const qe::Vec3 at = t.position();
    const qe::Vec3 under{enemy.x, enemy.y - kPullDepth, at.z};
    qe::Ref<qe::GameObject> moved(&c.gameObject());
    // Example: enemy at (4, 2), figure at (3, 2.3). It slides to (4, 2.3) in 0.5 s, then sinks to
    // (4, 1.5) in 1.5 s, while the shrinking that started alongside ends after 1 s. The Ref covers
    // a figure destroyed before the slide ends.
    qe::Tweens::Move(t, {enemy.x, at.y, at.z}, kPullInSeconds)->OnComplete([moved, under] {
        if (qe::GameObject* m = moved.Get()) {
            qe::Transform& mt = m->transform();
            qe::Tweens::Move(mt, {under.x, under.y, mt.position().z}, kPullDownSeconds);
        }
    });
}

void EnemyBase::KillOnTheSpot(CharacterBase& c) {
    if (!c.Alive) return;
    if (qe::Rigidbody2D* rb = c.Rig.Get()) rb->mass = kStruckMass;
    // Neither Die nor DieEnemy runs here, so the layer change and death sound in
    // CharacterBase::Die do not come from this call.
    c.Alive = false;
    // Set on the skeleton directly: the fall shows even inside a bubble.
    if (qe::SkeletonAnimation* s = c.sa.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, "die", false);
    if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
}

}  // namespace quillo
