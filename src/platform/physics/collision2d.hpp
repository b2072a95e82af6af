#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

class b2Contact;

namespace qe {

class Collider2D;
class GameObject;
class PhysicsSystem;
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
    Vec2 relativeVelocity;                 // the other body's velocity minus this one's (on enter: at impact)

    // Contact points are worked out only when asked for: most handlers look
    // at the tag alone. Empty on exit, or once the contact is gone.
    const std::vector<ContactPoint2D>& contacts() const;
    int contactCount() const;

private:
    friend class PhysicsSystem;
    void Reset();
    const PhysicsSystem* system_ = nullptr;
    b2Contact* contact_ = nullptr;
    uint32_t slot_ = 0;
    bool selfIsA_ = false;
    mutable bool filled_ = false;
    mutable std::vector<ContactPoint2D> points_;
};

}  // namespace qe
