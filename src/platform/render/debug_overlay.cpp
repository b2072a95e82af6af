/*
 * Turns world-space debug shapes into screen-space line strips. Draw lends the renderer and the
 * frame's queue to the members for the length of one source call, and the source calls back into
 * Polygon, Circle or Segment, which all end in Lines. Outside that call the pointers are null and
 * shapes are dropped.
 */
#include "platform/render/debug_overlay.hpp"

#include "platform/render/sdl_color.hpp"

namespace qe {

void DebugOverlay::Draw(SDL_Renderer* renderer, const RenderQueue& view) {
    if (!enabled || !source_ || !renderer) return;
    renderer_ = renderer;
    view_ = &view;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    source_(*this);
    renderer_ = nullptr;
    view_ = nullptr;
}

void DebugOverlay::Lines(const std::vector<Vec2>& pts, bool closed, Color color) {
    if (!renderer_ || pts.size() < 2) return;
    std::vector<SDL_FPoint> s;
    s.reserve(pts.size() + 1);
    for (Vec2 p : pts) {
        Vec2 q = view_->ToScreen(p);
        s.push_back({q.x, q.y});
    }
    // SDL draws an open strip, so a closed shape repeats its first point: three corners become
    // four points and three lines.
    if (closed) s.push_back(s.front());
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLinesF(renderer_, s.data(), int(s.size()));
}

void DebugOverlay::Polygon(const std::vector<Vec2>& worldPoints, Color color) {
    Lines(worldPoints, true, color);
}

void DebugOverlay::Circle(Vec2 centre, float radius, Color color) {
    const int n = 24;
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    Lines(pts, true, color);
}

void DebugOverlay::Segment(Vec2 a, Vec2 b, Color color) {
    Lines({a, b}, false, color);
}

}  // namespace qe
