/*
 * Binds a component's physics fields to a Box2D body that PhysicsSystem attaches while the
 * component is enabled. Type, simulated and velocity setters store the field first and touch the
 * body only if there is one, while move requests are just recorded for the next step. Forces go
 * straight to the body, and pose queries read it, falling back on the transform without one.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include "platform/core/game_object.hpp"
#include "platform/physics/physics_system.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D");

void Rigidbody2D::Describe(Describer<Rigidbody2D>& d) {
    d.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezePositionX", &Rigidbody2D::freezePositionX)
        .Field("freezePositionY", &Rigidbody2D::freezePositionY)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("simulated", &Rigidbody2D::simulated);
    // These wrappers take plain floats and no mode, so AddForce and AddTorque here act as Force; a
    // linear impulse has its own op.
    d.Op("AddForce", &Rigidbody2D::AddForceXY)
        .Op("AddImpulse", &Rigidbody2D::AddImpulseXY)
        .Op("AddTorque", &Rigidbody2D::AddTorqueF)
        .Op("MovePosition", &Rigidbody2D::MovePositionXY)
        .Op("SetSimulated", &Rigidbody2D::SetSimulated)
        .Op("SetIsKinematic", &Rigidbody2D::SetIsKinematic)
        .Op("WakeUp", &Rigidbody2D::WakeUp)
        .Op("Sleep", &Rigidbody2D::Sleep);
}

Rigidbody2D::Rigidbody2D() { PhysicsSystem::Get(); }

Rigidbody2D::~Rigidbody2D() {
    // At process exit the system may already be destroyed, and Get() must not be called then.
    if (body_ && PhysicsSystem::Alive()) PhysicsSystem::Get().RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { PhysicsSystem::Get().AddBody(*this); }
void Rigidbody2D::OnDisable() { PhysicsSystem::Get().RemoveBody(*this); }
void Rigidbody2D::OnDestroy() { PhysicsSystem::Get().RemoveBody(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    bodyType = t;
    if (body_) PhysicsSystem::Get().ApplyBodySettings(*this);
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated = on;
    if (body_) PhysicsSystem::Get().ApplyBodySettings(*this);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity = v;
    // Keeps the last-read copy equal, so this value doesn't look like a pending write to the
    // field.
    readVelocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    // Without a body the force is dropped, not queued. The true argument wakes a sleeping body.
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!body_) return;
    // A point off the centre of mass also adds spin: (0, 2) applied 1 unit to its right gives an
    // angular impulse of 2.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
    else body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(t, true);
    else body_->ApplyTorque(t, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    // A second call before the step replaces the first target.
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody2D::MoveRotation(float deg) {
    moveRotTarget_ = deg;
    hasMoveRotTarget_ = true;
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocity and pending forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

// Box2D angles are radians and don't wrap, so one and a half turns read as 540, not 180.
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

}  // namespace qe
