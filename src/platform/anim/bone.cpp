/*
 * Restores a bone's local pose from its setup data and reads rotation and scale back from its
 * world matrix.
 */
#include "platform/anim/bone.hpp"

#include <cmath>

namespace qe {

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

float Bone::WorldRotation() const {
    return std::atan2(world.c, world.a) * kRad2Deg;
}

Vec2 Bone::WorldScale() const {
    float sx = std::sqrt(world.a * world.a + world.c * world.c);
    float det = world.a * world.d - world.b * world.c;
    // The determinant keeps the sign: sx 2 with det -6 gives sy -3.
    float sy = sx > 1e-9f ? det / sx : std::sqrt(world.b * world.b + world.d * world.d);
    return {sx, sy};
}

}  // namespace qe
