#pragma once
#include <array>
#include <string>

#include "platform/core/math.hpp"

namespace qe {

// One region attachment ready to draw, in world space. Corners go
// counter-clockwise from the region's bottom-left: bottom-left, bottom-right,
// top-right, top-left (of the image as authored; a mirrored figure swaps them
// on screen, which is what flips the picture).
struct SkeletonQuad {
    std::string region;
    std::array<Vec2, 4> corners;
    Color color;
};

}  // namespace qe
