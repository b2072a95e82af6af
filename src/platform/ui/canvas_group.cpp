/*
 * Combines the canvas groups along a hierarchy into one state. Apply folds in the groups of a
 * single object, and EffectiveFor repeats that from the root down to the object.
 */
#include "platform/ui/canvas_group.hpp"

#include <vector>

#include "platform/core/game_object.hpp"

namespace qe {

QE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::Describe(Describer<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha);
    d.Field("interactable", &CanvasGroup::interactable);
    d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    d.Op("SetAlpha", &CanvasGroup::SetAlpha);
}

CanvasGroup::State CanvasGroup::Apply(const GameObject& go, State s) {
    for (auto* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Drops all that was inherited, then this group's own values still apply: a parent alpha
        // of 0.5 and an own alpha of 0.8 give 0.8, not 0.4.
        if (g->ignoreParentGroups) s = State{};
        s.alpha *= Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::EffectiveFor(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &go.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    State s;
    // Goes through the chain backwards, root first, because a reset must discard ancestors and not
    // descendants.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(**it, s);
    return s;
}

}  // namespace qe
