#pragma once
#include "platform/physics/collider2d.hpp"

namespace qe {

// A circle; its radius follows the larger of the two scale axes.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    static void Describe(Describer<CircleCollider2D>& d);

protected:
    void CreateShapes(b2Body& body, const Pose2D& toBody, float radiusScale, b2FixtureDef& def) override;
    bool ShapeChanged() const override { return radius != built_; }
    void RememberShape() override { built_ = radius; }

private:
    float built_{};
};

}  // namespace qe
