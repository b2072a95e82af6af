#pragma once
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

// Ear clipping for simple polygons (either winding, concave allowed), as
// terrain outlines are drawn and edited by hand.
class Triangulator {
  public:
    // Index triples into points; empty when fewer than three usable points.
    static std::vector<int> Triangulate(const std::vector<Vec2>& points);
    static float SignedArea(const std::vector<Vec2>& points);
};

}  // namespace qe
