#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/physics/raycast_hit2d.hpp"

namespace qe {

class Collider2D;

// World queries. Triggers are included. layerMask holds one bit per layer.
// Hits at one point come newest object first (then in component order): a
// stable order that the input layer refines with what it knows of drawing.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static Collider2D* OverlapPoint(Vec2 world, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world, uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    // Closest hit along the ray; distance < 0 means unlimited (1000 units).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = -1,
                                uint32_t layerMask = kAllLayers);
};

}  // namespace qe
