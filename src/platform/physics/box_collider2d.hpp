/*
 * A box-shaped collider that keeps the size its fixtures were built with, so ShapeChanged can tell
 * when size has been edited since.
 */
#pragma once
#include "platform/physics/collider2d.hpp"

namespace qe {

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};

    static void Describe(Describer<BoxCollider2D>& d);

protected:
    void CreateShapes(b2Body& body, const Pose2D& toBody, float radiusScale, b2FixtureDef& def) override;
    bool ShapeChanged() const override { return size != built_; }
    void RememberShape() override { built_ = size; }

private:
    Vec2 built_{};
};

}  // namespace qe
