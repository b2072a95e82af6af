/*
 * Maps pointer positions to a value and the value to the anchors of fill and handle. The setters
 * go through SetValueWithoutNotify, which limits the value and updates the visuals; SetValue adds
 * the notification. The press decides whether the slider responds, and the drags and release after
 * it follow pressed_.
 */
#include "platform/ui/slider.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/ui/canvas_group.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Slider, "Slider");

void Slider::Describe(Describer<Slider>& d) {
    d.Field("minValue", &Slider::minValue);
    d.Field("maxValue", &Slider::maxValue);
    d.Field("value", &Slider::value);
    d.Field("wholeNumbers", &Slider::wholeNumbers);
    d.Field("interactable", &Slider::interactable);
    d.Field("fillRect", &Slider::fillRect);
    d.Field("handleRect", &Slider::handleRect);
    d.Field("onValueChanged", &Slider::onValueChanged);
    d.Field("onDragEnd", &Slider::onDragEnd);
    d.Op("SetValue", &Slider::SetValue);
}

float Slider::Clean(float v) const {
    // std::clamp needs ordered bounds, so a reversed range such as 10 to 0 is sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0;
    // A reversed range works as both differences change sign: from 10 to 0, value 2.5 gives -7.5 /
    // -10 = 0.75.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    // Compared after cleaning, so with whole numbers a drag from 2.1 to 2.3 stays at 2 and is not
    // reported.
    if (value != old) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) f->anchorMax.x = t;
    if (RectTransform* h = handleRect.Get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::Start() {
    // Brings a loaded value into range and shows it without running onValueChanged.
    SetValueWithoutNotify(value);
}

void Slider::SetFromPointer(Vec2 p) {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    SDL_FRect r = rt->ScreenRect();
    if (r.w <= 0) return;
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25; beyond either end it
    // sticks to that end.
    SetNormalizedValue(Clamp01((p.x - r.x) / r.w));
}

void Slider::OnPointerDown(PointerEventData& e) {
    pressed_ = interactable && CanvasGroup::EffectiveFor(gameObject()).interactable;
    if (pressed_) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (pressed_) SetFromPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    onDragEnd.Invoke(value);
}

}  // namespace qe
