/*
 * Computes world position, rotation and scale from local values and edits the parent/child tree
 * they depend on. World values are not cached: each query walks the parent_ chain again, so a
 * moved parent shows in its children at the next call. The world setters turn the wanted result
 * into local values under the current parent. A transform's parent_ and its entry in that parent's
 * children_ must change together.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace qe {

// Scale acts first, then rotation, then translation. With 90 degrees and scale {2, 1} the local
// point (1, 0) lands at about pos + (0, 2).
Pose2D Pose2D::From(Vec2 pos, float rotDeg, Vec2 scale) {
    float r = rotDeg * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, pos.x, pos.y};
}

// The right-hand pose applies first, so parent * child takes a point from child space out through
// the parent.
Pose2D Pose2D::operator*(const Pose2D& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

Pose2D Pose2D::Inverse() const {
    float det = a * d - b * c;
    // A zero scale makes the determinant 0; undoing just the translation keeps the result finite.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
    float inv = 1.0f / det;
    Pose2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

Pose2D Transform::LocalPose() const {
    return Pose2D::From(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Pose2D Transform::WorldPose() const {
    Pose2D p = LocalPose();
    for (Transform* t = parent_; t; t = t->parent_) p = t->LocalPose() * p;
    return p;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vec2 p = parent_->WorldPose().Apply(localPosition_.xy());
    float z = localPosition_.z;
    // z is a plain sum of local values, untouched by scale or rotation; SetPosition subtracts the
    // parent's sum to match.
    for (Transform* t = parent_; t; t = t->parent_) z += t->localPosition_.z;
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vec2 p = parent_->WorldPose().Inverse().Apply(world.xy());
    float pz = parent_->position().z;
    localPosition_ = {p.x, p.y, world.z - pz};
}

float Transform::rotation() const {
    float r = localRotation_;
    for (Transform* t = parent_; t; t = t->parent_) {
        // A mirrored parent turns its children the other way.
        bool mirrored = (t->localScale_.x < 0) != (t->localScale_.y < 0);
        // The flip covers the angle gathered so far, before this parent's own is added: 30 under a
        // mirrored parent at 10 gives -30 + 10 = -20.
        r = (mirrored ? -r : r) + t->localRotation_;
    }
    return r;
}

void Transform::SetRotation(float worldDeg) {
    if (!parent_) {
        localRotation_ = worldDeg;
        return;
    }
    float current = rotation();
    bool mirrored = false;
    // Each mirrored ancestor flips the sign of the local angle, so an odd number of them means the
    // correction must be negated.
    for (Transform* t = parent_; t; t = t->parent_)
        if ((t->localScale_.x < 0) != (t->localScale_.y < 0)) mirrored = !mirrored;
    float delta = worldDeg - current;
    localRotation_ += mirrored ? -delta : delta;
}

// Plain per-axis product: rotation between levels is left out, so a turned child of an unevenly
// scaled parent gets an approximation.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (Transform* t = parent_; t; t = t->parent_) {
        s.x *= t->localScale_.x;
        s.y *= t->localScale_.y;
    }
    return s;
}

Vec2 Transform::right() const { return WorldPose().ApplyVector({1, 0}).Normalized(); }
Vec2 Transform::up() const { return WorldPose().ApplyVector({0, 1}).Normalized(); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a cycle
    // World values must be read before the parent changes, as they are computed through it.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1, 1};
        // With a near-zero parent scale there is nothing sensible to divide by, so the world scale
        // becomes the local one.
        localScale_.x = std::fabs(ps.x) > 1e-9f ? worldScale.x / ps.x : worldScale.x;
        localScale_.y = std::fabs(ps.y) > 1e-9f ? worldScale.y / ps.y : worldScale.y;
    }
    if (wasActive != owner_.activeInHierarchy()) World::Get().RefreshActiveState(owner_);
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < int(children_.size()) ? children_[size_t(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal: with three siblings SetAsLastSibling passes 3, which becomes 2,
    // the end of the shortened list.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// An empty path gives this transform. Each part takes the first live child of that name and does
// not go back to try a namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name == part && !c->owner_.IsDestroyed()) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace qe
