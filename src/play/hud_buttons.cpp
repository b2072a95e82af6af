/*
 * Refreshes whether the skip, hint and action buttons accept taps, polling the state once per
 * frame instead of being notified of changes. Unassigned buttons are passed over.
 */
#include "play/hud_buttons.hpp"

#include "characters/character_base.hpp"
#include "characters/player_controller.hpp"
#include "map/select_map_hint.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "play/controll_gameplay.hpp"
#include "services/api.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(HudButtons, "HudButtons");

void HudButtons::Describe(qe::Describer<HudButtons>& d) {
    d.Field("skip", &HudButtons::skip)
        .Field("hint", &HudButtons::hint)
        .Field("action", &HudButtons::action)
        .Field("hintLogic", &HudButtons::hintLogic);
}

// Needs both alive and setControll, so the button is refused during ControllGameplay::pause. The
// cast singles out the hero by class, whichever figure counts as main.
bool HudButtons::ActionApplies() {
    ControllGameplay* cg = ControllGameplay::Instance;
    if (!cg || !cg->alive || !cg->setControll) return false;
    CharacterBase* c = cg->characterBase.Get();
    return c && c->Alive && !dynamic_cast<PlayerController*>(c);
}

// After every Update, so a tap this frame already saw the state drawn last frame.
void HudButtons::LateUpdate() {
    if (qe::Button* b = skip.Get()) b->SetInteractable(API::Instance != nullptr);
    if (qe::Button* b = hint.Get()) {
        // A missing hintLogic counts as no hint, which disables the button.
        SelectMapHint* h = hintLogic.Get();
        b->SetInteractable(h && h->CanHint());
    }
    if (qe::Button* b = action.Get()) b->SetInteractable(ActionApplies());
}

}  // namespace quillo
