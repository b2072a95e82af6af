/*
 * Feeds a closed outline, stored as the points field, to Box2D as fixtures of a body.
 */
#include "platform/physics/polygon_collider2d.hpp"

namespace qe {

QE_REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D");

void PolygonCollider2D::Describe(Describer<PolygonCollider2D>& d) {
    d.Base("Collider2D").Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::CreateShapes(b2Body& body, const Pose2D& toBody, float, b2FixtureDef& def) {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    // The offset goes in first, so toBody maps it together with the corner.
    for (Vec2 p : points) pts.push_back(toBody.Apply(offset + p));
    AddPolygon(body, def, pts);
}

}  // namespace qe
