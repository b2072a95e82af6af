#pragma once
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // from this side towards the other collider
    float separation = 0;
};

// What a solid contact handler learns about the other side. Valid only
// during the call; the engine reuses it.
struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // this side's collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;      // the other collider's object
    Vec2 relativeVelocity;                 // the other body's velocity minus this one's
    std::vector<ContactPoint2D> contacts;  // empty on exit

    int contactCount() const { return int(contacts.size()); }
};

}  // namespace qe
