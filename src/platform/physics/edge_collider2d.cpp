#include "platform/physics/edge_collider2d.hpp"

namespace qe {

QE_REGISTER_COMPONENT(EdgeCollider2D, "EdgeCollider2D");

void EdgeCollider2D::Describe(Describer<EdgeCollider2D>& d) {
    d.Base("Collider2D").Field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::CreateShapes(b2Body& body, const Pose2D& toBody, float, b2FixtureDef& def) {
    // Separate two-sided segments: Box2D chains collide from one side only.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        AddEdge(body, def, toBody.Apply(offset + points[i]), toBody.Apply(offset + points[i + 1]));
}

}  // namespace qe
