/*
 * Up, exit and disable all end a press through Release, which does nothing unless held_ is set, so
 * onUp runs once however many of them follow.
 */
#include "platform/ui/pointer_actions.hpp"

namespace qe {

void PointerActions::Describe(Describer<PointerActions>& d) {
    d.Field("onDown", &PointerActions::onDown).Field("onUp", &PointerActions::onUp);
}
QE_REGISTER_COMPONENT(PointerActions, "PointerActions");

void PointerActions::OnPointerDown(PointerEventData&) {
    held_ = true;
    onDown.Invoke();
}

void PointerActions::Release() {
    if (!held_) return;
    // Cleared first, so an action that disables this object cannot run onUp again.
    held_ = false;
    onUp.Invoke();
}

void PointerActions::OnPointerUp(PointerEventData&) { Release(); }
void PointerActions::OnPointerExit(PointerEventData&) { Release(); }
void PointerActions::OnDisable() { Release(); }

}  // namespace qe
