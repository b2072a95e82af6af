#pragma once
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

// Receives world-space outlines for the debug overlay; physics fills it with
// its colliders through RenderSystem::SetDebugShapeSource.
class DebugShapeSink {
  public:
    virtual ~DebugShapeSink() = default;
    virtual void Polygon(const std::vector<Vec2>& worldPoints, Color color) = 0;
    virtual void Circle(Vec2 centre, float radius, Color color) = 0;
    virtual void Segment(Vec2 a, Vec2 b, Color color) = 0;
};

}  // namespace qe
