/*
 * Scrolls by moving the content's anchoredPosition and stores no scroll position: the normalised
 * value is derived from the two screen rects whenever it is needed. Extent measures in pixels,
 * Normalized turns that into 0..1, and SetNormalized goes the other way by shifting the content. A
 * drag moves the content first and then has Clamp pull it back inside.
 */
#include "platform/ui/scroll_rect.hpp"

#include "platform/core/game_object.hpp"
#include "platform/input/pointer_event_data.hpp"

namespace qe {

QE_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

void ScrollRect::Describe(Describer<ScrollRect>& d) {
    d.Field("content", &ScrollRect::content);
    d.Field("viewport", &ScrollRect::viewport);
    d.Field("horizontal", &ScrollRect::horizontal);
    d.Field("vertical", &ScrollRect::vertical);
    d.Field("onValueChanged", &ScrollRect::onValueChanged);
    d.Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    d.Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Extent(int axis, float& offset, float& excess) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    SDL_FRect cr = c->ScreenRect(), vr = v->ScreenRect();
    if (axis == 0) {
        offset = cr.x - vr.x;
        excess = cr.w - vr.w;
    } else {
        // Screen y grows down: measure from the bottom edges.
        offset = (vr.y + vr.h) - (cr.y + cr.h);
        excess = cr.h - vr.h;
    }
    return true;
}

float ScrollRect::Normalized(int axis) const {
    float offset = 0, excess = 0;
    // Up to half a pixel of excess counts as nothing to scroll, which also keeps the division away
    // from zero.
    if (!Extent(axis, offset, excess) || excess <= 0.5f) return 0;
    // Content 500 wide in a viewport of 300 has an excess of 200; an offset of -50 then reads as
    // 0.25.
    return Clamp01(-offset / excess);
}

void ScrollRect::SetNormalized(int axis, float t) {
    float offset = 0, excess = 0;
    RectTransform* c = content.Get();
    if (!c || !Extent(axis, offset, excess)) return;
    // Content that fits is lined up with the left or bottom edge, whatever t is.
    float want = excess > 0 ? -Clamp01(t) * excess : 0;
    Vec2 ppu = c->PixelsPerUnit();
    if (axis == 0)
        c->anchoredPosition.x += (want - offset) / (ppu.x != 0 ? ppu.x : 1);
    else
        c->anchoredPosition.y += (want - offset) / (ppu.y != 0 ? ppu.y : 1);
    onValueChanged.Invoke(t);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    SetNormalized(0, t);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float t) {
    SetNormalized(1, t);
}

// Reading limits the position to 0..1 and writing it back moves overshooting content to the edge.
// The write invokes onValueChanged even if the content did not move.
void ScrollRect::Clamp() {
    if (horizontal) SetNormalized(0, Normalized(0));
    if (vertical) SetNormalized(1, Normalized(1));
}

// There is no start position to record, since OnDrag works from the delta of each event.
void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 ppu = c->PixelsPerUnit();
    // Pixels become anchor units so the content keeps up with the pointer: 30 pixels at 1.5 pixels
    // per unit move it by 20.
    if (horizontal && ppu.x != 0) c->anchoredPosition.x += e.delta.x / ppu.x;
    if (vertical && ppu.y != 0) c->anchoredPosition.y -= e.delta.y / ppu.y;  // screen y is down
    Clamp();
}

}  // namespace qe
