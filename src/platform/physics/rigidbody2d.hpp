#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"

class b2Body;
class b2Joint;

namespace qe {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A body of the physics world. Fields may be written at any time; the
// physics step picks up the changes before it runs and writes velocity back
// after it. Moving the transform by code moves the body: dynamic and static
// bodies jump there, kinematic bodies travel there within one step.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vec2 velocity;
    float angularVelocity = 0;  // degrees per second
    float gravityScale = 1;
    float mass = 1;  // scales the colliders' densities so the body weighs this much
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezeRotation = false;
    bool simulated = true;  // off: the body leaves the simulation and its contacts end

    static void Describe(Describer<Rigidbody2D>& d);

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    // Apply at once instead of at the next step.
    void SetBodyType(RigidbodyType2D t);
    void SetSimulated(bool on);
    void SetVelocity(Vec2 v);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Reaches the point during the next step (kinematic: pushing what it meets).
    void MovePosition(Vec2 worldPos);
    void MoveRotation(float worldDeg);
    void WakeUp();
    void Sleep();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    Vec2 position() const;
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    void AddForceXY(float x, float y) { AddForce({x, y}); }
    void AddImpulseXY(float x, float y) { AddForce({x, y}, ForceMode2D::Impulse); }
    void MovePositionXY(float x, float y) { MovePosition({x, y}); }
    void AddTorqueF(float t) { AddTorque(t); }

    struct Applied {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float gravityScale = 1, mass = 1, linearDrag = 0, angularDrag = 0;
        bool freezeX = false, freezeY = false, freezeRot = false, simulated = true;
        bool operator==(const Applied&) const = default;
    };

    Applied Snapshot() const {
        return {bodyType, gravityScale, mass, linearDrag, angularDrag, freezePositionX, freezePositionY, freezeRotation,
                simulated};
    }

    b2Body* body_ = nullptr;
    b2Joint* lock_ = nullptr;  // holds frozen axes against the ground body
    std::vector<Collider2D*> colliders_;
    Applied applied_;
    Vec2 readVelocity_;           // what the last step wrote into velocity
    float readAngularVelocity_ = 0;
    Vec2 writtenPos_;             // transform pose after the last write-back
    float writtenRot_ = 0;
    Vec2 moveTarget_;
    float moveRotTarget_ = 0;
    bool hasMoveTarget_ = false;
    bool hasMoveRotTarget_ = false;
    bool driven_ = false;  // velocity set this step to reach a pose
    bool fresh_ = true;    // not yet synced: its first pose is where it starts, not a move
    bool massDirty_ = true;
    int simIndex_ = -1;
};

}  // namespace qe

QE_ENUM_NAMES(qe::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
QE_ENUM_NAMES(qe::ForceMode2D, "Force", "Impulse");
