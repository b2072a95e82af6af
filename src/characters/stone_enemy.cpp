/*
 * Moves a monster by one value, veclocity, which AutoMove, Halt and the chase set and FixedUpdate
 * writes to the body at each physics step. The sign of the local x scale holds its facing, and
 * AutoMove reads the walking direction back from it. Leaving the zone halts and turns the monster,
 * and a delayed AutoMove sends it back in. A gravity change ends this steering until Start runs
 * again. Death only clears Alive and plays the dying animation; Complete switches the object off
 * when that ends.
 */
#include "characters/stone_enemy.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/random.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void StoneEnemy::Describe(qe::Describer<StoneEnemy>& d) {
    d.Base("EnemyBase")
        .Field("idle", &StoneEnemy::idle)
        .Field("freestyle", &StoneEnemy::freestyle)
        .Field("attack", &StoneEnemy::attack)
        .Field("die", &StoneEnemy::die)
        .Field("run", &StoneEnemy::run)
        .Field("veclocity", &StoneEnemy::veclocity)
        .Field("inBox", &StoneEnemy::inBox)
        .Field("isFollowGravity", &StoneEnemy::isFollowGravity)
        .Op("AutoMove", &StoneEnemy::AutoMove)
        .Op("RotationFollowGravity", &StoneEnemy::RotationFollowGravity);
}
QE_REGISTER_COMPONENT(StoneEnemy, "StoneEnemy");

void StoneEnemy::Start() {
    isFollowGravity = false;
    Body2D.Reset(gameObject().GetComponent<qe::Rigidbody2D>());
    // Turning writes plus or minus this x, so the size set in the scene survives each turn.
    defaultScale = transform().localScale();
    inBox = true;
    PlayAnim(idle, true);
    AutoMove();
    if (qe::SkeletonAnimation* s = sa.Get()) {
        // The art already faces right, the pose the mirrored start gave the
        // original; re-initialising starts the skeleton's own first animation.
        s->flipX = false;
        s->Initialize(true);
    }
    RegisterComplete();
    // startOn_ remembers which skeleton holds the listener, so a repeated Start removes the old
    // one there first and sounds do not double.
    if (startOn_)
        if (qe::AnimationState* st = startOn_->state()) st->onStart.Remove(startId_);
    if (qe::SkeletonAnimation* s = sa.Get())
        if (qe::AnimationState* st = s->state()) {
            qe::Ref<StoneEnemy> self(this);
            startId_ = st->onStart.Add([self](qe::TrackEntry* e) {
                if (StoneEnemy* m = self.Get()) m->OnAnimStart(e);
            });
            startOn_.Reset(s);
        }
    // The test of gravityHub_ keeps a single subscription. Two would flip the monster twice per
    // change, leaving it as it was.
    if (CanvasManager* hub = CanvasManager::Instance; hub && !gravityHub_) {
        gravityHub_.Reset(hub);
        qe::Ref<StoneEnemy> self(this);
        gravityId_ = hub->SetGravityScale.Add([self] {
            if (StoneEnemy* m = self.Get()) m->RotationFollowGravity();
        });
    }
}

// The animation listener stays until OnDestroy; only the gravity subscription ends here.
void StoneEnemy::OnDisable() {
    UnsubscribeGravity();
}

void StoneEnemy::OnDestroy() {
    UnsubscribeGravity();
    if (qe::SkeletonAnimation* s = startOn_.Get())
        if (qe::AnimationState* st = s->state()) st->onStart.Remove(startId_);
    EnemyBase::OnDestroy();
}

void StoneEnemy::UnsubscribeGravity() {
    if (CanvasManager* hub = gravityHub_.Get()) hub->SetGravityScale.Remove(gravityId_);
    // OnDisable and OnDestroy both come here. The empty Ref makes the second call do nothing and
    // lets a later Start subscribe again.
    gravityHub_.Reset();
}

void StoneEnemy::AutoMove() {
    // The pause at the zone's edge may end after lava killed it: a dead
    // monster keeps its dying pose (and so still leaves when it ends).
    if (!Alive) return;
    PlayAnim(run, true);
    // Facing left, with a negative x scale, gives -0.8; otherwise 0.8.
    veclocity = transform().localScale().x < 0 ? -kSpeed : kSpeed;
}

// Both the field and the body are set: with the field left alone, FixedUpdate would bring the old
// speed back at its next step. The vertical speed is kept so that a fall goes on.
void StoneEnemy::Halt() {
    veclocity = 0;
    if (qe::Rigidbody2D* rb = Body2D.Get()) rb->SetVelocity({0, rb->velocity.y});
}

void StoneEnemy::FixedUpdate() {
    // After a gravity change the body is left to physics, with no walking or chasing.
    if (!Alive || isFollowGravity) return;
    // Outside the zone the chase rests, otherwise a target beyond the edge would turn the monster
    // round during its pause. Only the first entry counts; if it is missing or inactive, the
    // current veclocity stands.
    if (!LstTargetPlayer.empty() && inBox) {
        qe::GameObject* target = LstTargetPlayer.front().Get();
        if (target && target->activeInHierarchy()) {
            const float tx = target->transform().position().x;
            const float mx = transform().position().x;
            const qe::Vec3 s = transform().localScale();
            if (tx < mx) {
                transform().SetLocalScale({-defaultScale.x, s.y, s.z});
                veclocity = -kSpeed;
            } else if (tx > mx) {
                transform().SetLocalScale({defaultScale.x, s.y, s.z});
                veclocity = kSpeed;
            }
        }
    }
    // Only x is steered; y stays with gravity and collisions.
    if (qe::Rigidbody2D* rb = Body2D.Get()) rb->SetVelocity({veclocity, rb->velocity.y});
}

void StoneEnemy::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == Keysave::lava) {
        Alive = false;
        PlayAnim(die, false);
    } else if (tag == Keysave::player) {
        CharacterBase* c = CharacterOf(other);
        if (!c) return;
        // Reaching any figure ends the chase, so it does not hover over a body.
        LstTargetPlayer.clear();
        // A figure already dead is not struck again: that would replace its
        // dying pose, and every one of its colliders would strike anew.
        if (!c->Alive) return;
        PlaySound(&AudioManager::VW_KP_GP_WaterGD);
        Character.Reset(c);
        if (c->IconSkin != 1) {
            KillOnTheSpot(*c);
        } else {
            Halt();
            c->DieEnemy();
            if (ControllGameplay* cg = ControllGameplay::Instance) cg->chooseMain();
            PlayAnim(attack, false);
            AutoMove();
        }
    } else if (tag == Keysave::boxStoneEnemy) {
        inBox = true;
    } else if (tag == Keysave::bomb) {
        Alive = false;
        PlayAnim(die, false);
        CancelInvoke("AutoMove");
    }
}

void StoneEnemy::OnTriggerExit2D(qe::Collider2D& other) {
    if (!Alive || other.gameObject().tag != Keysave::boxStoneEnemy) return;
    // Stays false through the pause and the first steps back, until the zone's trigger is entered
    // again.
    inBox = false;
    Halt();
    PlayAnim(qe::Random::Range(0, 100) < 50 ? freestyle : idle, true);
    const qe::Vec3 s = transform().localScale();
    // Turned before the pause, because AutoMove takes its direction from the scale: leaving to the
    // right with x = 1 gives -1 here and a veclocity of -0.8 two seconds later.
    transform().SetLocalScale({s.x < 0 ? defaultScale.x : -defaultScale.x, s.y, s.z});
    Invoke("AutoMove", kTurnPause, [this] { AutoMove(); });
}

// Sounds hang on the animation's start event, so the code that plays attack or run needs no sound
// call of its own.
void StoneEnemy::OnAnimStart(qe::TrackEntry* e) {
    if (!e) return;
    if (e->animationName() == attack)
        PlaySound(&AudioManager::ZQ_GP_Enemi_lavar_attack);
    else if (e->animationName() == run)
        PlaySound(&AudioManager::ZQ_GP_Enemi_lavar);
}

void StoneEnemy::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || trackEntry->animationName() != die) return;
    PlaySound(&AudioManager::ZQ_GP_Enemi_lavar_die);
    // Switching the object off also runs OnDisable, which drops the gravity subscription.
    gameObject().SetActive(false);
}

void StoneEnemy::RotationFollowGravity() {
    isFollowGravity = true;
    PlayAnim(idle, true);
    const qe::Vec3 s = transform().localScale();
    // Body and picture turn together: a y scale of 1 becomes -1 and a gravityScale of 2 becomes
    // -2. A second change turns both back, but isFollowGravity stays true.
    transform().SetLocalScale({s.x, -s.y, s.z});
    if (qe::Rigidbody2D* rb = Body2D.Get()) rb->gravityScale = -rb->gravityScale;
}

}  // namespace quillo
