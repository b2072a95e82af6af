#include "elements/click_anim.hpp"

#include "platform/core/game_object.hpp"

namespace quillo {

void clickAnim::Describe(qe::Describer<clickAnim>& d) {
    d.Field("click", &clickAnim::click);
}
QE_REGISTER_COMPONENT(clickAnim, "clickAnim");

void clickAnim::Start() {
    started_ = true;
    StartSequence(Blink());
}

// A sequence ends when its object is deactivated; a cue shown again blinks again.
void clickAnim::OnEnable() {
    if (started_) StartSequence(Blink());
}

qe::Sequence clickAnim::Blink() {
    for (;;) {
        if (qe::GameObject* c = click.Get()) c->SetActive(false);
        co_await qe::WaitSeconds(kHalfPeriod);
        if (qe::GameObject* c = click.Get()) c->SetActive(true);
        co_await qe::WaitSeconds(kHalfPeriod);
    }
}

}  // namespace quillo
