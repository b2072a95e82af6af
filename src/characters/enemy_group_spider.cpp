/*
 * Passes a turn round a ring of spiders: one shows itself, hides when its time is up, and after a
 * pause calls ShowSpider on the one in Spider. hide_ holds the running timer, and a tap or a
 * caught character stops it before taking over the turn. A tap passes the turn on after the same
 * pause, while a catch plays the attack and then gives this spider a new turn.
 */
#include "characters/enemy_group_spider.hpp"

#include "characters/character_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void EnemyGroupSpider::Describe(qe::Describer<EnemyGroupSpider>& d) {
    d.Base("EnemySpider")
        .Field("Spider", &EnemyGroupSpider::Spider)
        .Field("typeSpider", &EnemyGroupSpider::typeSpider)
        .Op("ShowSpider", &EnemyGroupSpider::ShowSpider);
}
QE_REGISTER_COMPONENT(EnemyGroupSpider, "EnemyGroupSpider");

void EnemyGroupSpider::Start() {
    // Only a spider of this type starts by itself; the others hide and wait for ShowSpider.
    if (typeSpider == TypeSpider::Frist) {
        StartSequence(FirstShow());
    } else {
        SetShown(false);
        PlayAnim(hide, false);
    }
}

qe::Sequence EnemyGroupSpider::FirstShow() {
    ShowSkeleton(false);
    co_await qe::WaitSeconds(kFirstShowDelay);
    ShowSkeleton(true);
    // Lava may have reached it while it waited unseen: it then lies dead.
    if (!Alive) co_return;
    PlayAnim(startAnim, false);
    PlaySound(&AudioManager::VW_KP_GP_SpiderAppear);
    StartHideTimer();
}

void EnemyGroupSpider::StartHideTimer() {
    // Two timers running at once would pass the turn on twice.
    StopSequence(hide_);
    hide_ = StartSequence(HideTimer());
}

qe::Sequence EnemyGroupSpider::HideTimer() {
    if (!Alive) co_return;
    co_await qe::WaitSeconds(kShownSeconds);
    // Alive is read again after each wait, because the spider may have died during it.
    if (!Alive) co_return;
    SetShown(false);
    PlayAnim(hide, false);
    co_await qe::WaitSeconds(kHiddenSeconds);
    // Last step: showing the next spider may stop this very timer when the ring is one spider.
    if (Alive) ShowNext();
}

void EnemyGroupSpider::ShowNext() {
    if (EnemyGroupSpider* next = Spider.Get()) next->ShowSpider();
}

void EnemyGroupSpider::ShowSpider() {
    if (!Alive) return;
    StopSequence(hide_);
    SetShown(true);
    PlayAnim(startAnim, false);
    PlaySound(&AudioManager::VW_KP_GP_SpiderAppear);
    hide_ = StartSequence(HideTimer());
}

void EnemyGroupSpider::OnMouseDown() {
    if (!Alive || setTouch) return;
    StopSequence(hide_);
    SetShown(false);
    PlayAnim(hide, false);
    StartSequence(NextAfterTap());
    PlaySound(&AudioManager::VW_KP_GP_SpiderTouch);
}

qe::Sequence EnemyGroupSpider::NextAfterTap() {
    co_await qe::WaitSeconds(kHiddenSeconds);
    if (Alive) ShowNext();
}

void EnemyGroupSpider::OnTriggerEnter2D(qe::Collider2D& other) {
    CharacterBase* c = Struck(other);
    if (!c) return;
    DragDown(*c);
    // Left running, the timer could start the hide animation in the middle of the attack.
    StopSequence(hide_);
    SetShown(false);
    PlayAnim(attack, false);
}

void EnemyGroupSpider::Complete(qe::TrackEntry* trackEntry) {
    if (!trackEntry || !Alive) return;
    const std::string& name = trackEntry->animationName();
    if (name == startAnim && !setTouch) {
        PlayAnim(idle, true);
    } else if (name == attack) {
        SetShown(true);
        PlayAnim(idle, true);
        // The catch stopped the old timer, so a full new one starts here; without it the ring
        // would stand still at this spider.
        StartHideTimer();
    }
}

}  // namespace quillo
