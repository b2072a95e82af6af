/*
 * Holds a debug source and a switch, and hands itself to the source as the sink while a frame is
 * drawn. Nothing is drawn unless the switch is on and a source is set.
 */
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/render/debug_shape_sink.hpp"
#include "platform/render/render_queue.hpp"

namespace qe {

// Draws the shapes of the debug source as lines on top of the world.
class DebugOverlay final : public DebugShapeSink {
  public:
    using Source = std::function<void(DebugShapeSink&)>;
    void SetSource(Source s) { source_ = std::move(s); }
    bool hasSource() const { return bool(source_); }
    bool enabled = false;

    void Draw(SDL_Renderer* renderer, const RenderQueue& view);

    void Polygon(const std::vector<Vec2>& worldPoints, Color color) override;
    void Circle(Vec2 centre, float radius, Color color) override;
    void Segment(Vec2 a, Vec2 b, Color color) override;

  private:
    void Lines(const std::vector<Vec2>& worldPoints, bool closed, Color color);
    Source source_;
    // Borrowed for the length of one Draw and null otherwise; neither this nor view_ is owned.
    SDL_Renderer* renderer_ = nullptr;
    const RenderQueue* view_ = nullptr;
};

}  // namespace qe
