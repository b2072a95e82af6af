/*
 * Turns pointer events into a tint and a click action. The down, up, enter and exit handlers only
 * update two flags and call ApplyTint, while a click goes through Press, which checks
 * interactability before running onClick.
 */
#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/ui/canvas_group.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Button, "Button");

void Button::Describe(Describer<Button>& d) {
    d.Field("interactable", &Button::interactable);
    d.Field("onClick", &Button::onClick);
    d.Field("targetGraphic", &Button::targetGraphic);
    d.Field("pressedColor", &Button::pressedColor);
    d.Field("disabledColor", &Button::disabledColor);
    d.Op("Press", &Button::Press);
    d.Op("SetInteractable", &Button::SetInteractable);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveFor(gameObject()).interactable;
}

Graphic* Button::Target() const {
    // May return null when no graphic is assigned and the object has none, so callers check.
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    // Tested first, so a button disabled while held shows the disabled colour.
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (pressed_ && inside_)
        g->tint = pressedColor;
    else
        g->tint = {1, 1, 1, 1};
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    inside_ = true;
    ApplyTint();
}
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}
void Button::OnPointerExit(PointerEventData&) {
    // The press is kept, so sliding back onto the button shows the pressed colour again.
    inside_ = false;
    ApplyTint();
}
void Button::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}
void Button::OnPointerClick(PointerEventData&) {
    Press();
}
void Button::LateUpdate() {
    // Interactability can change without a pointer event, for example through a parent group.
    ApplyTint();
}
void Button::OnDisable() {
    pressed_ = false;
    // Written directly because ApplyTint would pick the disabled colour for an inactive button.
    if (Graphic* g = Target()) g->tint = {1, 1, 1, 1};
}

}  // namespace qe
