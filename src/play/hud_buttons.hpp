#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
}

namespace quillo {

class SelectMapHint;

// Keeps the level's skip, hint and action buttons honest: each is shown
// dimmed and refuses taps (RefusedTap plays the refusal) while it cannot act.
// Skip needs the ads facade for its video; the hint needs a hint to spend and
// a star to show (SelectMapHint::CanHint); the action button needs a
// controlled figure with a skill of its own (the hero's only fires in the
// treasure, by itself).
class HudButtons final : public qe::Component {
public:
    qe::Ref<qe::Button> skip;
    qe::Ref<qe::Button> hint;
    qe::Ref<qe::Button> action;
    qe::Ref<SelectMapHint> hintLogic;

    void LateUpdate() override;
    static bool ActionApplies();

    static void Describe(qe::Describer<HudButtons>& d);
};

}  // namespace quillo
