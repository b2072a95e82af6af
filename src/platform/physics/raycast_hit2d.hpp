#pragma once
#include "platform/core/math.hpp"

namespace qe {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // along the ray, 0..1 of its length
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace qe
