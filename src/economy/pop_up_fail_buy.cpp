/*
 * Answers a static event by showing a popup: OnEnable subscribes, an invoke runs Show, and Show
 * activates the inner object and brings the component's own object to the centre. close hides only
 * the inner object and parks the outer one off screen, because disabling the component would drop
 * its subscription and the next invoke would go unanswered. Start calls close, so the popup begins
 * hidden.
 */
#include "economy/pop_up_fail_buy.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(PopUpFailBuy, "PopUpFailBuy");

namespace {
constexpr qe::Vec2 kOffScreen{0, 1000};
void Place(qe::GameObject& go, qe::Vec2 at) {
    if (auto* rt = go.GetComponent<qe::RectTransform>()) rt->SetAnchoredPosition(at);
}
}  // namespace

qe::Event<>& PopUpFailBuy::showPopup() {
    static qe::Event<> e;
    return e;
}

void PopUpFailBuy::Describe(qe::Describer<PopUpFailBuy>& d) {
    d.Field("popup", &PopUpFailBuy::popup)
        .Op("close", &PopUpFailBuy::close)
        .Op("onSoundBack", &PopUpFailBuy::onSoundBack);
}

void PopUpFailBuy::OnEnable() {
    qe::Ref<PopUpFailBuy> self(this);
    sub_ = showPopup().Add([self] {
        if (PopUpFailBuy* p = self.Get()) p->Show();
    });
}

void PopUpFailBuy::OnDisable() {
    if (sub_) showPopup().Remove(sub_);
    // Zero means not subscribed, so a second disable removes nothing.
    sub_ = 0;
}

void PopUpFailBuy::Start() {
    close();
}

void PopUpFailBuy::onSoundBack() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
}

void PopUpFailBuy::close() {
    Place(gameObject(), kOffScreen);
    if (qe::GameObject* p = popup.Get()) p->SetActive(false);
}

void PopUpFailBuy::Show() {
    if (qe::GameObject* p = popup.Get()) p->SetActive(true);
    Place(gameObject(), {0, 0});
}

}  // namespace quillo
