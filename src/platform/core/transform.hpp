#pragma once
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

class GameObject;

// 2D affine pose: translation, rotation about z (degrees), scale. z of the
// position only orders drawing.
struct Pose2D {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Pose2D From(Vec2 pos, float rotDeg, Vec2 scale);
    Pose2D operator*(const Pose2D& o) const;
    Pose2D Inverse() const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float deg) { localRotation_ = deg; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world rotation, degrees
    void SetRotation(float worldDeg);
    Vec2 lossyScale() const;

    Pose2D LocalPose() const;
    Pose2D WorldPose() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldPose().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldPose().Inverse().Apply(world); }
    Vec2 right() const;  // world x axis
    Vec2 up() const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like re-parenting in the editor.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();

private:
    friend class World;
    void DetachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace qe
