#pragma once
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

// Signed area (counter-clockwise positive).
float PolygonArea(const std::vector<Vec2>& poly);
bool IsConvex(const std::vector<Vec2>& poly);
// Drops points closer than minDist to their predecessor and collinear points.
std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& poly, float minDist);
// Splits a simple polygon (either winding) into counter-clockwise convex
// pieces of at most maxVertices corners: ear clipping, then merging
// neighbouring pieces while they stay convex. Empty when the outline is
// degenerate or self-intersecting.
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& poly, int maxVertices);

}  // namespace qe
