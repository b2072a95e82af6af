#pragma once
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/transform.hpp"

namespace qe {

// A bone's current local pose and the world transform computed from it.
// "World" means the skeleton's space; the figure's Transform sits on top.
class Bone {
  public:
    Bone(const BoneData& data, int index) : data_(&data), index_(index) { SetToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    int index() const { return index_; }
    int parent() const { return data_->parent; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Pose2D world;  // skeleton space, valid after Skeleton::UpdateWorldTransform

    void SetToSetupPose();
    Pose2D LocalPose() const { return Pose2D::From({x, y}, rotation, {scaleX, scaleY}); }
    Vec2 WorldPosition() const { return {world.tx, world.ty}; }
    // Direction of the bone's x axis, degrees.
    float WorldRotation() const;
    // Length of the bone's axes; y is negative when the bone is mirrored.
    Vec2 WorldScale() const;

  private:
    const BoneData* data_;
    int index_;
};

}  // namespace qe
