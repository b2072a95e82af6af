/*
 * Plays the error sound when a click lands on an object whose Button is not interactable; with a
 * working button, or none, it stays silent.
 */
#include "play/refused_tap.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(RefusedTap, "RefusedTap");

void RefusedTap::OnPointerClick(qe::PointerEventData&) {
    qe::Button* b = gameObject().GetComponent<qe::Button>();
    if (!b || b->IsInteractable()) return;
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBuyError);
}

}  // namespace quillo
