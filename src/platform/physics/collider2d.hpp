#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/type_registry.hpp"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace qe {

class PhysicsSystem;
class Rigidbody2D;

// Base of every 2D collider. It lives on the body of the nearest enabled
// Rigidbody2D on its object or an ancestor, else on a static body of its own.
// Shapes follow the transform's lossy scale.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    static void Describe(Describer<Collider2D>& d);

    // The body this collider moves with, or null when it is static.
    Rigidbody2D* attachedRigidbody() const { return attachedRb_; }
    bool inSimulation() const { return simIndex_ >= 0; }
    int layer() const;
    // World point inside any of this collider's shapes.
    bool OverlapPoint(Vec2 world) const;
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Adds the collider's shapes to a body. toBody maps the collider's local
    // space (before offset) into the body frame; radiusScale scales circles.
    virtual void CreateShapes(b2Body& body, const Pose2D& toBody, float radiusScale, b2FixtureDef& def) = 0;
    // Shape fields edited since the fixtures were made? Checked every step,
    // so a plain comparison with a copy.
    virtual bool ShapeChanged() const = 0;
    virtual void RememberShape() = 0;
    // Helpers for subclasses, in body coordinates. Degenerate shapes (a
    // collider scaled to zero while it pops in) are skipped, not faked.
    void AddPolygon(b2Body& body, b2FixtureDef& def, const std::vector<Vec2>& points);
    void AddCircle(b2Body& body, b2FixtureDef& def, Vec2 center, float radius);
    void AddEdge(b2Body& body, b2FixtureDef& def, Vec2 a, Vec2 b);

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    bool FieldsChanged() const {
        return offset != builtOffset_ || friction != builtFriction_ || bounciness != builtBounciness_ ||
               density != builtDensity_ || ShapeChanged();
    }
    void RememberFields() {
        builtOffset_ = offset;
        builtFriction_ = friction;
        builtBounciness_ = bounciness;
        builtDensity_ = density;
        RememberShape();
    }

    std::vector<b2Fixture*> fixtures_;
    std::vector<uint32_t> pairs_;  // contact pair slots of the physics system
    b2Body* body_ = nullptr;       // the body the fixtures hang on
    b2Body* ownBody_ = nullptr;    // static body owned when no rigidbody carries us
    Rigidbody2D* attachedRb_ = nullptr;
    int simIndex_ = -1;
    bool childOfBody_ = false;  // on a descendant of the rigidbody's object
    // What the fixtures were built from.
    Vec2 builtOffset_;
    float builtFriction_ = 0, builtBounciness_ = 0, builtDensity_ = 0;
    Vec2 builtScale_{1, 1};
    Pose2D builtRelPose_;
    Vec2 builtPos_;
    float builtRot_ = 0;
    bool builtTrigger_ = false;
};

}  // namespace qe
