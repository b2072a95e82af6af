/*
 * Builds a box as four corners around offset and hands them to AddPolygon, which checks them and
 * makes the fixtures.
 */
#include "platform/physics/box_collider2d.hpp"

namespace qe {

QE_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D");

void BoxCollider2D::Describe(Describer<BoxCollider2D>& d) { d.Base("Collider2D").Field("size", &BoxCollider2D::size); }

void BoxCollider2D::CreateShapes(b2Body& body, const Pose2D& toBody, float, b2FixtureDef& def) {
    const Vec2 h = size * 0.5f;
    // Each corner goes through toBody separately, so rotation carries over; size {2, 1} gives half
    // extents {1, 0.5}.
    AddPolygon(body, def,
               {toBody.Apply(offset + Vec2{-h.x, -h.y}), toBody.Apply(offset + Vec2{h.x, -h.y}),
                toBody.Apply(offset + Vec2{h.x, h.y}), toBody.Apply(offset + Vec2{-h.x, h.y})});
}

}  // namespace qe
