/*
 * Builds the privacy question as a popup over a dimmed screen and reports the player's choice
 * once. Create assembles the object tree and wires its two buttons to Accept and Decline. Both end
 * in Answer, which removes the popup and then calls onAnswer, so the handler has to be set between
 * Create and the first press.
 */
#include "platform/services/consent_form_overlay.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace qe {

QE_REGISTER_COMPONENT(ConsentFormOverlay, "ConsentFormOverlay");

namespace {
// A null parent creates a root object. The zero size makes the box fill the span between its
// anchors; callers that pass equal anchors must set sizeDelta afterwards or the box has no extent.
GameObject* Box(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = {0, 0};
    return go;
}

void Label(GameObject* parent, const char* text, int size, Color color) {
    GameObject* go = Box("Text", parent, {0, 0}, {1, 1});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
}
// A kit picture (art region name), stretched over the box.
void KitPicture(GameObject* go, const char* region) {
    auto* img = go->AddComponent<Image>();
    img->sprite = region;
    img->raycastTarget = true;
}

// White text with the ink shadow a little below, as on the game's buttons.
void ShadowedLabel(GameObject* parent, const char* text, int size) {
    // The shadow is created before the white label so that it comes first among the siblings and
    // lies beneath it. Its offset grows with the font: size 60 moves it down by 5.4 units.
    GameObject* shadow = Box("Shadow", parent, {0, 0}, {1, 1});
    shadow->GetComponent<RectTransform>()->anchoredPosition = {0, -float(size) * 0.09f};
    auto* st = shadow->AddComponent<Text>();
    st->text = text;
    st->fontSize = size;
    st->color = {0.23f, 0.14f, 0.09f, 0.69f};
    Label(parent, text, size, {1, 1, 1, 1});
}
}  // namespace

void ConsentFormOverlay::Describe(Describer<ConsentFormOverlay>& d) {
    d.Op("Accept", &ConsentFormOverlay::Accept).Op("Decline", &ConsentFormOverlay::Decline);
}

ConsentFormOverlay* ConsentFormOverlay::Create() {
    GameObject* root = GameObject::Create("ConsentForm");
    DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* self = root->AddComponent<ConsentFormOverlay>();
    // The listeners hold this Ref and test it, so a press after the form is gone is ignored.
    Ref<ConsentFormOverlay> ref(self);

    // Drawn with the game's UI kit (popup frame, buttons), like every other popup.
    root->AddComponent<Image>()->color = {0.23f, 0.14f, 0.09f, 0.6f};
    // Both anchors are the centre point, so the panel keeps its 680 by 880 size whatever the
    // screen's shape.
    GameObject* panel = Box("ConsentPanel", root, {0.5f, 0.5f}, {0.5f, 0.5f});
    panel->GetComponent<RectTransform>()->sizeDelta = {680, 880};
    KitPicture(panel, "popup_frame");
    GameObject* title = Box("ConsentTitle", panel, {0, 1}, {1, 1});
    title->GetComponent<RectTransform>()->sizeDelta = {0, 110};
    title->GetComponent<RectTransform>()->anchoredPosition = {0, -70};
    ShadowedLabel(title, "Your privacy", 60);
    GameObject* text = Box("ConsentText", panel, {0.1f, 0.45f}, {0.9f, 0.8f});
    Label(text, "We use your data to show ads that fit you. May we?", 48, {0.49f, 0.26f, 0.1f, 1});

    // The anchors place the buttons by panel height: 0.31 of 880 is about 273 units above the
    // bottom edge, and 0.135 for the other button is about 119. With centred pivots, the 154 units
    // between them exceed the two half heights, 84 and 57, so the buttons stay apart. Check this
    // sum when changing a size.
    GameObject* accept = Box("ConsentAccept", panel, {0.5f, 0.31f}, {0.5f, 0.31f});
    accept->GetComponent<RectTransform>()->sizeDelta = {440, 168};
    KitPicture(accept, "btn_primary");
    accept->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Accept();
    });
    ShadowedLabel(accept, "Accept", 56);
    GameObject* decline = Box("ConsentDecline", panel, {0.5f, 0.135f}, {0.5f, 0.135f});
    decline->GetComponent<RectTransform>()->sizeDelta = {300, 114};
    KitPicture(decline, "btn_secondary");
    decline->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Decline();
    });
    ShadowedLabel(decline, "No, thanks", 40);
    return self;
}

// The flag lets only the first answer through, even if both buttons are pressed before the object
// is gone. The handler is moved to a local before Destroy, so calling it last does not rely on
// this component's members.
void ConsentFormOverlay::Answer(bool accepted) {
    if (answered_) return;
    answered_ = true;
    auto fn = std::move(onAnswer);
    Destroy(&gameObject());
    if (fn) fn(accepted);
}

void ConsentFormOverlay::Accept() {
    Answer(true);
}
void ConsentFormOverlay::Decline() {
    Answer(false);
}

}  // namespace qe
