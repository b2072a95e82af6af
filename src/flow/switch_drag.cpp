/*
 * Moves a slider's knob under the pointer. Begin, move and end each pass through Follow, which
 * maps the pointer's place across the slider's rectangle to 0..1; dragging_ makes moves and ends
 * count only after a begin.
 */
#include "flow/switch_drag.hpp"

#include "platform/core/game_object.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(SwitchDrag, "SwitchDrag");

void SwitchDrag::Describe(qe::Describer<SwitchDrag>& d) {
    d.Field("slider", &SwitchDrag::slider).Field("onDragEnd", &SwitchDrag::onDragEnd);
}

void SwitchDrag::Follow(qe::PointerEventData& e) {
    qe::Slider* s = slider.Get();
    if (!s) return;
    auto* rt = s->gameObject().GetComponent<qe::RectTransform>();
    if (!rt) return;
    const SDL_FRect r = rt->ScreenRect();
    // A zero width would divide by zero below; with x 100 and width 80, a pointer at 140 gives
    // 0.5.
    if (r.w <= 0) return;
    s->SetNormalizedValue(qe::Clamp01((e.position.x - r.x) / r.w));
}

void SwitchDrag::OnBeginDrag(qe::PointerEventData& e) {
    dragging_ = true;
    Follow(e);
}

void SwitchDrag::OnDrag(qe::PointerEventData& e) {
    if (dragging_) Follow(e);
}

void SwitchDrag::OnEndDrag(qe::PointerEventData& e) {
    if (!dragging_) return;
    // Brings the slider up to the release point before the onDragEnd actions run.
    Follow(e);
    dragging_ = false;
    onDragEnd.Invoke();
}

}  // namespace quillo
