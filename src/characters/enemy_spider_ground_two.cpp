/*
 * Cycles a spider between being out and being hidden by means of timed sequences. ShowSpider
 * starts a round, HideTimer ends it and calls ShowSpider again, and a tap swaps that timer for a
 * longer wait. A strike suspends the cycle until the attack animation completes. The pending step
 * is kept in hide_, so whatever interrupts a round must stop that handle first.
 */
#include "characters/enemy_spider_ground_two.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/anim/track_entry.hpp"

namespace quillo {

void EnemySpiderGroundTwo::Describe(qe::Describer<EnemySpiderGroundTwo>& d) {
    d.Base("EnemySpider")
        .Field("typeSpider", &EnemySpiderGroundTwo::typeSpider)
        .Op("ShowSpider", &EnemySpiderGroundTwo::ShowSpider);
}
QE_REGISTER_COMPONENT(EnemySpiderGroundTwo, "EnemySpiderGroundTwo");

// No timer starts here, so a first spider enters the cycle only through a tap, a finished attack
// or a ShowSpider call.
void EnemySpiderGroundTwo::Start() {
    if (typeSpider == TypeSpider::Frist) {
        SetShown(true);
        PlayAnim(idle, true);
    } else {
        SetShown(false);
        PlayAnim(hide, false);
    }
}

void EnemySpiderGroundTwo::ShowSpider() {
    if (!Alive) return;
    StopSequence(hide_);
    SetShown(true);
    PlayAnim(startAnim, false);
    if (qe::SkeletonAnimation* s = sa.Get())
        if (qe::AnimationState* st = s->state()) st->AddAnimation(0, idle, true, 0);
    hide_ = StartSequence(HideTimer());
}

qe::Sequence EnemySpiderGroundTwo::HideTimer() {
    if (!Alive) co_return;
    co_await qe::WaitSeconds(kShownSeconds);
    if (!Alive) co_return;
    SetShown(false);
    PlayAnim(hide, false);
    // Left alone, a spider is out for 4 s and hidden for 0.5 s, so it reappears every 4.5 s.
    co_await qe::WaitSeconds(kHiddenSeconds);
    // Last step: ShowSpider stops this timer and starts the next round.
    if (Alive) ShowSpider();
}

void EnemySpiderGroundTwo::OnMouseDown() {
    if (!Alive || setTouch) return;
    // Without this stop, a tap at 3.8 s would be followed by the old timer showing the spider at
    // 4.5 s, not 4 s after the tap.
    StopSequence(hide_);
    SetShown(false);
    PlayAnim(hide, false);
    // Kept in the timer's handle: a ShowSpider from outside meanwhile replaces it.
    hide_ = StartSequence(BackAfterTap());
}

qe::Sequence EnemySpiderGroundTwo::BackAfterTap() {
    co_await qe::WaitSeconds(kBackAfterTapSeconds);
    if (Alive) ShowSpider();
}

void EnemySpiderGroundTwo::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase* c = Struck(other);
    if (!c) return;
    DragDown(*c);
    // Keeps the timer from playing hide over the attack.
    StopSequence(hide_);
    SetShown(false);
    PlayAnim(attack, false);
}

void EnemySpiderGroundTwo::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || !Alive) return;
    const std::string& name = trackEntry->animationName();
    if (name == startAnim && !setTouch) {
        PlayAnim(idle, true);
    } else if (name == attack) {
        SetShown(true);
        PlayAnim(idle, true);
        hide_ = StartSequence(HideTimer());
    }
}

}  // namespace quillo
