#pragma once
#include <vector>

#include "platform/physics/collider2d.hpp"

namespace qe {

// A closed outline in local coordinates; concave outlines are split into
// convex pieces.
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static void Describe(Describer<PolygonCollider2D>& d);

protected:
    void CreateShapes(b2Body& body, const Pose2D& toBody, float radiusScale, b2FixtureDef& def) override;
    bool ShapeChanged() const override { return points != built_; }
    void RememberShape() override { built_ = points; }

private:
    std::vector<Vec2> built_{};
};

}  // namespace qe
