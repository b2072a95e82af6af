/*
 * Shows a reward panel whenever the shared showPopup event is invoked with an amount, a picture
 * name and a kind. The object subscribes while enabled and hides by moving off screen with its
 * popup and effect switched off. Showing reverses this, fills in the texts and fits the icon to
 * the panel.
 */
#include "economy/pop_up_complite_buy.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(PopUpCompliteBuy, "PopUpCompliteBuy");

namespace {
constexpr qe::Vec2 kOffScreen{0, 1000};
constexpr float kMaxIcon = 360;  // canvas units: a large picture still fits the panel
constexpr float kMinIcon = 200;  // and a small icon still reads as the reward

void Place(qe::GameObject& go, qe::Vec2 at) {
    if (auto* rt = go.GetComponent<qe::RectTransform>()) rt->SetAnchoredPosition(at);
}
void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
}  // namespace

// The event is created on first use, so senders and listeners can reach it in any order, and all
// of them share the one instance.
qe::Event<int, std::string, typeGit>& PopUpCompliteBuy::showPopup() {
    static qe::Event<int, std::string, typeGit> e;
    return e;
}

void PopUpCompliteBuy::Describe(qe::Describer<PopUpCompliteBuy>& d) {
    d.Field("popup", &PopUpCompliteBuy::popup)
        .Field("effect", &PopUpCompliteBuy::effect)
        .Field("txtNoneChar", &PopUpCompliteBuy::txtNoneChar)
        .Field("txtGit", &PopUpCompliteBuy::txtGit)
        .Field("imgIcon", &PopUpCompliteBuy::imgIcon)
        .Op("close", &PopUpCompliteBuy::close)
        .Op("onSoundBack", &PopUpCompliteBuy::onSoundBack)
        .Op("showInter", &PopUpCompliteBuy::showInter);
}

void PopUpCompliteBuy::OnEnable() {
    qe::Ref<PopUpCompliteBuy> self(this);
    sub_ = showPopup().Add([self](int amount, std::string picture, typeGit kind) {
        if (PopUpCompliteBuy* p = self.Get()) p->Show(amount, picture, kind);
    });
}

void PopUpCompliteBuy::OnDisable() {
    if (sub_) showPopup().Remove(sub_);
    // Zero marks that there is no subscription, so a repeated disable removes nothing.
    sub_ = 0;
}

void PopUpCompliteBuy::Start() {
    close();
}

void PopUpCompliteBuy::onSoundBack() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
}

// The helper is called with its full name because the member Show hides it inside this class.
void PopUpCompliteBuy::close() {
    ::quillo::Show(popup, false);
    ::quillo::Show(effect, false);
    // The object is moved away and not deactivated, since disabling it would drop the subscription
    // and the next reward would not open it.
    Place(gameObject(), kOffScreen);
}

void PopUpCompliteBuy::Show(int amount, const std::string& picture, typeGit kind) {
    Place(gameObject(), {0, 0});
    ::quillo::Show(popup, true);
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundVictoryPaper);
    ::quillo::Show(effect, true);
    if (qe::Text* t = txtGit.Get()) t->SetText("x" + std::to_string(amount));
    ::quillo::Show(txtNoneChar, kind != typeGit::Character);
    if (qe::Image* icon = imgIcon.Get()) {
        icon->SetSprite(picture);
        // Sized to the picture's own size (1 SVG px = 2 canvas units), kept inside the panel.
        qe::Sprite s = qe::Sprite::Named(picture);
        if (s.valid())
            if (auto* rt = icon->rectTransform()) {
                // Scales by the longer side, keeping proportions. At 100 pixels per unit, 300x150
                // pixels give 600x300, cut by 0.6 to 360x180; 40x20 give 80x40, raised by 2.5 to
                // 200x100.
                qe::Vec2 size = s.pixelSize() * (100.0f / s.pixelsPerUnit) * 2.0f;
                const float big = std::max(size.x, size.y);
                if (big > kMaxIcon) size = size * (kMaxIcon / big);
                // The test for more than zero avoids dividing by an empty size. A picture just
                // shrunk cannot be enlarged here, as big still holds its value from before the
                // cut.
                if (big > 0 && big < kMinIcon) size = size * (kMinIcon / big);
                rt->SetSizeDelta(size);
            }
    }
}

void PopUpCompliteBuy::showInter() {
    // The setting defaults to 0, so the ad call is made only when it has been stored as 1.
    if (qe::Prefs::GetInt(Keysave::config_showfull_each_action, 0) == 1 && API::Instance)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
