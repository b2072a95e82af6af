/*
 * Makes one circle fixture from radius and offset; toBody moves only the centre, so the radius
 * gets its scale from radiusScale alone.
 */
#include "platform/physics/circle_collider2d.hpp"

namespace qe {

QE_REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D");

void CircleCollider2D::Describe(Describer<CircleCollider2D>& d) {
    d.Base("Collider2D").Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::CreateShapes(b2Body& body, const Pose2D& toBody, float radiusScale, b2FixtureDef& def) {
    AddCircle(body, def, toBody.Apply(offset), radius * radiusScale);
}

}  // namespace qe
