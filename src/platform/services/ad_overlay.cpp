/*
 * Builds ad screens from UI objects at run time and drives their countdown and closing. The Create
 * functions assemble the object tree and return the component, whose callbacks the owner fills in
 * afterwards. Update counts a full-screen ad down until its close button may be used. Each way of
 * ending sets closed_ first, so the owner hears onClose at most once, and not at all after Remove.
 */
#include "platform/services/ad_overlay.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace qe {

QE_REGISTER_COMPONENT(AdOverlay, "AdOverlay");

namespace {
// Anchors are fractions of the parent. With the default zero size the rectangle fills the span
// between them; with equal anchors, size alone gives its extent.
RectTransform* Rect(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot = {0.5f, 0.5f}, Vec2 pos = {0, 0},
                    Vec2 size = {0, 0}) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

GameObject* Child(const char* name, GameObject* parent) { return GameObject::Create(name, &parent->transform()); }

Text* AddText(GameObject* go, const std::string& s, int size, Color color) {
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    return t;
}

Image* AddImage(GameObject* go, Color color) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    return img;
}

const char* Title(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::AppOpen: return "Welcome back";
        default: return "Interstitial ad";
    }
}

Color CardColor(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return {1.0f, 0.93f, 0.74f, 1};
        case AdFormat::AppOpen: return {0.82f, 0.95f, 0.84f, 1};
        default: return {0.84f, 0.91f, 1.0f, 1};
    }
}

// Each ad gets its own canvas on a root that outlives scene loads, and sortingOrder places it
// against other canvases: 32000 for full-screen ads puts them above banners at 31000.
GameObject* Root(const char* name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}
}  // namespace

void AdOverlay::Describe(Describer<AdOverlay>& d) {
    d.Field("kind", &AdOverlay::kind)
        .Field("countdown", &AdOverlay::countdown)
        .Field("closable", &AdOverlay::closable)
        .Op("Dismiss", &AdOverlay::Dismiss)
        .Op("PressClose", &AdOverlay::PressClose)
        .Op("Click", &AdOverlay::Click);
}

AdOverlay* AdOverlay::CreateFullScreen(AdFormat format, const std::string& adUnitId, float countdownSeconds) {
    GameObject* root = Root("AdFullScreen", kFullScreenSortingOrder);
    auto* self = root->AddComponent<AdOverlay>();
    self->kind = AdFormatName(format);
    // A negative duration counts as zero, which makes the ad closable from the start.
    self->countdown = std::max(0.0f, countdownSeconds);
    // The button listeners capture this Ref instead of the raw pointer and test it before each
    // use, so a press that arrives after the component is gone does nothing.
    Ref<AdOverlay> ref(self);

    GameObject* dim = Child("AdDim", root);
    Rect(dim, {0, 0}, {1, 1});
    AddImage(dim, {0.02f, 0.02f, 0.05f, 0.88f});  // catches every press below the ad

    GameObject* card = Child("AdCard", root);
    Rect(card, {0.08f, 0.2f}, {0.92f, 0.8f});
    AddImage(card, CardColor(format));
    card->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Click();
    });
    GameObject* title = Child("AdTitle", card);
    Rect(title, {0.05f, 0.5f}, {0.95f, 0.75f});
    AddText(title, Title(format), 84, {0.12f, 0.14f, 0.22f, 1});
    GameObject* unit = Child("AdUnit", card);
    Rect(unit, {0.05f, 0.32f}, {0.95f, 0.46f});
    AddText(unit, "Test ad  " + adUnitId, 34, {0.3f, 0.32f, 0.4f, 1});

    GameObject* label = Child("AdLabel", root);
    // Anchors and pivot all sit in the top left corner, so the offset of 40 and -40 moves the
    // label inwards by 40 units each way. The close button mirrors this in the top right corner.
    Rect(label, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {420, 90});
    AddImage(label, {1, 0.82f, 0.2f, 1});
    GameObject* labelText = Child("AdLabelText", label);
    Rect(labelText, {0, 0}, {1, 1});
    self->label_.Reset(AddText(labelText, "Ad", 46, {0.1f, 0.1f, 0.1f, 1}));

    GameObject* close = Child("AdClose", root);
    Rect(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {130, 130});
    AddImage(close, {0.95f, 0.95f, 0.95f, 1});
    close->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->PressClose();
    });
    GameObject* x = Child("AdCloseText", close);
    Rect(x, {0, 0}, {1, 1});
    AddText(x, "X", 64, {0.1f, 0.1f, 0.1f, 1});
    self->close_.Reset(close);

    // The button object exists from the start and is only hidden, so Update merely has to activate
    // it.
    self->closable = self->countdown <= 0;
    close->SetActive(self->closable);
    self->RefreshLabel();
    return self;
}

AdOverlay* AdOverlay::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    GameObject* root = Root("AdBanner", kBannerSortingOrder);
    auto* self = root->AddComponent<AdOverlay>();
    self->kind = "banner";
    self->closable = false;
    Ref<AdOverlay> ref(self);
    constexpr float kHeight = 170;
    GameObject* strip = Child("AdBannerStrip", root);
    // The left and right variants share the full-width strip of their edge, and every position not
    // listed here goes to the bottom. The pivot lies on the same edge as the anchors, which keeps
    // the 170 units of height inside the screen.
    switch (position) {
        case BannerPosition::Top:
        case BannerPosition::TopLeft:
        case BannerPosition::TopRight: Rect(strip, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeight}); break;
        case BannerPosition::Center: Rect(strip, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, kHeight}); break;
        default: Rect(strip, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight}); break;
    }
    AddImage(strip, {0.16f, 0.17f, 0.22f, 1});
    strip->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Click();
    });
    GameObject* text = Child("AdBannerText", strip);
    Rect(text, {0, 0}, {1, 1});
    self->label_.Reset(AddText(text, "Ad  " + adUnitId, 40, {1, 1, 1, 1}));
    return self;
}

void AdOverlay::RefreshLabel() {
    Text* t = label_.Get();
    if (!t || kind == "banner") return;
    // Rounding up keeps the number above zero until the time is really over: 4.2 seconds left
    // shows 5, and 0.1 shows 1.
    const int left = int(std::ceil(countdown));
    if (kind == "rewarded") t->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    else t->text = left > 0 ? "Ad  " + std::to_string(left) : "Ad";
}

// Once closable is set, later frames return at the top, so the countdown's end is reported a
// single time. The flag and the button are updated before the callback, which therefore sees an ad
// that can already be closed.
void AdOverlay::Update() {
    if (closed_ || kind == "banner" || closable) return;
    countdown = std::max(0.0f, countdown - Time::unscaledDeltaTime());
    if (countdown <= 0) {
        closable = true;
        if (GameObject* c = close_.Get()) c->SetActive(true);
        if (onCountdownDone) onCountdownDone();
    }
    RefreshLabel();
}

// The order matters. closed_ is set before Destroy so that OnDestroy returns early instead of
// reporting a second close. The handler is moved to a local first, so it no longer depends on this
// component's members when it runs as the last step.
void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    auto done = std::move(onClose);
    onCountdownDone = nullptr;
    onClick = nullptr;
    Destroy(&gameObject());
    if (done) done();
}

// Unlike PressClose, this does not look at closable, so it can end an ad whose countdown is still
// running.
void AdOverlay::Dismiss() { Close(); }

void AdOverlay::PressClose() {
    if (closable) Close();
}

// A click leaves the overlay open, so onClick can fire several times for one ad.
void AdOverlay::Click() {
    if (!closed_ && onClick) onClick();
}

// Reports the close when the object is destroyed without Close or Remove having run. It repeats
// the steps of Close except Destroy, since destruction is already under way.
void AdOverlay::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    auto done = std::move(onClose);
    onCountdownDone = nullptr;
    onClick = nullptr;
    if (done) done();
}

// Setting closed_ and dropping onClose both keep the later OnDestroy silent.
void AdOverlay::Remove() {
    closed_ = true;
    onClose = nullptr;
    onCountdownDone = nullptr;
    onClick = nullptr;
    Destroy(&gameObject());
}

}  // namespace qe
