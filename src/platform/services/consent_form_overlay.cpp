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
    Ref<ConsentFormOverlay> ref(self);

    root->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    GameObject* panel = Box("ConsentPanel", root, {0.08f, 0.3f}, {0.92f, 0.7f});
    panel->AddComponent<Image>()->color = {0.97f, 0.97f, 0.95f, 1};
    GameObject* text = Box("ConsentText", panel, {0.06f, 0.45f}, {0.94f, 0.92f});
    Label(text, "We use your data to show ads that fit you. May we?", 50, {0.1f, 0.1f, 0.15f, 1});

    GameObject* accept = Box("ConsentAccept", panel, {0.55f, 0.08f}, {0.94f, 0.32f});
    accept->AddComponent<Image>()->color = {0.2f, 0.6f, 0.3f, 1};
    accept->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Accept();
    });
    Label(accept, "Accept", 48, {1, 1, 1, 1});
    GameObject* decline = Box("ConsentDecline", panel, {0.06f, 0.08f}, {0.45f, 0.32f});
    decline->AddComponent<Image>()->color = {0.55f, 0.56f, 0.6f, 1};
    decline->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Decline();
    });
    Label(decline, "Decline", 48, {1, 1, 1, 1});
    return self;
}

void ConsentFormOverlay::Answer(bool accepted) {
    if (answered_) return;
    answered_ = true;
    auto fn = std::move(onAnswer);
    Destroy(&gameObject());
    if (fn) fn(accepted);
}

void ConsentFormOverlay::Accept() { Answer(true); }
void ConsentFormOverlay::Decline() { Answer(false); }

}  // namespace qe
