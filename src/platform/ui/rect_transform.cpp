/*
 * Resolves anchored rectangles into canvas units and then into screen pixels. ComputeFrame
 * recurses up through the parents that have a RectTransform. Nothing is cached, so a query walks
 * the chain again and sees changed fields at once. ScreenRect applies the frame's offset and
 * scale, then lets the root canvas, or a plain y flip outside one, produce pixels.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace qe {

QE_REGISTER_COMPONENT(RectTransform, "RectTransform");

void RectTransform::Describe(Describer<RectTransform>& d) {
    d.Field("anchorMin", &RectTransform::anchorMin);
    d.Field("anchorMax", &RectTransform::anchorMax);
    d.Field("pivot", &RectTransform::pivot);
    d.Field("anchoredPosition", &RectTransform::anchoredPosition);
    d.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Climbs to the top instead of stopping at the first hit, so a nested canvas gives way to the one
// above it. Null when there is none.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    Transform* p = transform().parent();
    RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    // Without a parent rect, this object's own anchors, size and scale are ignored.
    if (!prt) {
        // The root fills its canvas (or the screen, in pixels, outside any canvas).
        Canvas* c = RootCanvas();
        Vec2 size = c ? c->canvasSize() : Screen::size();
        return {0, 0, size.x, size.y, {0, 0}, {1, 1}};
    }
    Frame pf = prt->ComputeFrame();
    const float pw = pf.x1 - pf.x0, ph = pf.y1 - pf.y0;
    const float ax0 = pf.x0 + pw * anchorMin.x, ax1 = pf.x0 + pw * anchorMax.x;
    const float ay0 = pf.y0 + ph * anchorMin.y, ay1 = pf.y0 + ph * anchorMax.y;
    // sizeDelta adds to the span between the anchors: in a parent 400 wide, anchors 0 and 1 with
    // sizeDelta -20 give 380, while equal anchors give sizeDelta itself.
    const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    Frame f;
    f.x0 = px - w * pivot.x;
    f.x1 = f.x0 + w;
    f.y0 = py - h * pivot.y;
    f.y1 = f.y0 + h;
    // local q -> parent: P + (q - P) * s; then parent -> canvas.
    const Vec3 s = transform().localScale();
    // Chosen so that the pivot stays where it is: with px 100, scale 2 and an unscaled parent, the
    // offset is -100 and the pivot maps to 100 * 2 - 100 = 100.
    f.offset = {pf.offset.x + px * (1 - s.x) * pf.scale.x, pf.offset.y + py * (1 - s.y) * pf.scale.y};
    f.scale = {pf.scale.x * s.x, pf.scale.y * s.y};
    return f;
}

Vec2 RectTransform::rectSize() const {
    Frame f = ComputeFrame();
    return {f.x1 - f.x0, f.y1 - f.y0};
}

SDL_FRect RectTransform::ScreenRect() const {
    Frame f = ComputeFrame();
    Vec2 a{f.offset.x + f.x0 * f.scale.x, f.offset.y + f.y0 * f.scale.y};
    Vec2 b{f.offset.x + f.x1 * f.scale.x, f.offset.y + f.y1 * f.scale.y};
    Canvas* c = RootCanvas();
    if (c) {
        a = c->CanvasToScreen(a);
        b = c->CanvasToScreen(b);
    } else {
        a.y = Screen::size().y - a.y;
        b.y = Screen::size().y - b.y;
    }
    // The y flip swaps the low and high corners, and a negative scale can swap them too, so they
    // are sorted again.
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 RectTransform::ScreenCenter() const {
    SDL_FRect r = ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    SDL_FRect r = ScreenRect();
    // The right and bottom edges are excluded, so two touching rects do not both claim a point on
    // their border.
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

Vec2 RectTransform::PixelsPerUnit() const {
    Transform* p = transform().parent();
    RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    // The parent's scale is used, not this object's own, because anchoredPosition moves the pivot,
    // which the own scale leaves in place.
    Vec2 s = prt ? prt->ComputeFrame().scale : Vec2{1, 1};
    Canvas* c = RootCanvas();
    float k = c ? c->scaleFactor() : 1.0f;
    return {s.x * k, s.y * k};
}

}  // namespace qe
