#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"

namespace qe {

// The numbers of a built template, checked before anything of it wakes:
// every field finite and of a sane size, transforms and collider shapes that
// Box2D and the renderer can take (no zero scale, no empty or degenerate
// shape, no massless body, bounded point counts). A template that passes
// cannot crash the physics or the drawing however its numbers were written.
class TemplateNumbers final {
public:
    static constexpr double kMaxField = 1e7;     // any number a component field holds
    static constexpr double kMaxPosition = 1e4;  // world units from the parent
    static constexpr double kMinScale = 1e-3, kMaxScale = 1e3;
    static constexpr double kMinSize = 1e-3, kMaxSize = 1e3;  // box sides, radii, polygon extents
    static constexpr size_t kMaxPolygonPoints = 256, kMaxEdgePoints = 4096;
    static constexpr double kMaxSpeed = 1e4, kMaxMass = 1e6;

    // Appends "object path: what is wrong" for every breach under root.
    static void Check(GameObject& root, std::vector<std::string>& errors);
};

}  // namespace qe
