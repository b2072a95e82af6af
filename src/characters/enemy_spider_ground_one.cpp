/*
 * Runs a spider that appears after a delay, stays out, and leaves for a while when tapped. The
 * shared Struck filters contacts, and the skin of the returned figure selects the kind of kill.
 * Animation completions lead back to idle, while the Retreat sequence handles the time spent
 * hidden.
 */
#include "characters/enemy_spider_ground_one.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void EnemySpiderGroundOne::Describe(qe::Describer<EnemySpiderGroundOne>& d) {
    d.Base("EnemySpider");
}
QE_REGISTER_COMPONENT(EnemySpiderGroundOne, "EnemySpiderGroundOne");

void EnemySpiderGroundOne::Start() {
    StartSequence(FirstShow());
}

qe::Sequence EnemySpiderGroundOne::FirstShow() {
    ShowSkeleton(false);
    co_await qe::WaitSeconds(kFirstShowDelay);
    ShowSkeleton(true);
    // Lava may have reached it while it waited unseen: it then lies dead.
    if (!Alive) co_return;
    PlayAnim(startAnim, false);
    PlaySound(&AudioManager::VW_KP_GP_SpiderAppear);
}

void EnemySpiderGroundOne::OnMouseDown() {
    // Rejecting taps while setTouch is true keeps a second Retreat from overlapping the first.
    if (!Alive || setTouch) return;
    PlaySound(&AudioManager::VW_KP_GP_SpiderTouch);
    StartSequence(Retreat());
    PlayAnim(hide, false);
}

qe::Sequence EnemySpiderGroundOne::Retreat() {
    SetShown(false);
    co_await qe::WaitSeconds(kRetreatSeconds);
    // Hidden, it cannot be reached by lava; the check only keeps a dead spider down.
    if (!Alive) co_return;
    // The collider comes back as the appear animation starts, so the spider can strike before it
    // reaches idle.
    SetShown(true);
    PlayAnim(startAnim, false);
    PlaySound(&AudioManager::VW_KP_GP_SpiderAppear);
}

void EnemySpiderGroundOne::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase* c = Struck(other);
    if (!c) return;
    if (c->IconSkin == 0) {
        KillOnTheSpot(*c);
    } else {
        DragDown(*c);
        PlayAnim(attack, false);
    }
}

void EnemySpiderGroundOne::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || !Alive) return;
    const std::string& name = trackEntry->animationName();
    // A tap may hide the spider while it is still appearing; the setTouch test keeps idle from
    // replacing the hide animation.
    if (name == startAnim && !setTouch) {
        PlayAnim(idle, true);
    } else if (name == attack) {
        SetShown(true);
        PlayAnim(idle, true);
    }
}

}  // namespace quillo
