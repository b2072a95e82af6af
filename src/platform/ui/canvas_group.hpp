#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class GameObject;

// Alpha, interactability and raycast blocking for a UI subtree; nested
// groups multiply (alpha) and combine (flags) unless ignoreParentGroups.
class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of the groups on an object and its ancestors.
    static State EffectiveFor(const GameObject& go);
    // Folds one object's groups into an inherited state (UI walk).
    static State Apply(const GameObject& go, State inherited);

    void SetAlpha(float a) { alpha = a; }
    static void Describe(Describer<CanvasGroup>& d);
};

}  // namespace qe
