#include "platform/physics/collision2d.hpp"

#include <box2d/box2d.h>

#include "platform/physics/physics_system.hpp"

namespace qe {

void Collision2D::Reset() {
    contact_ = nullptr;
    filled_ = false;
    points_.clear();
}

int Collision2D::contactCount() const {
    if (filled_) return int(points_.size());
    if (!contact_ || !system_ || !system_->ContactStillValid(slot_, contact_)) return 0;
    return contact_->GetManifold()->pointCount;
}

const std::vector<ContactPoint2D>& Collision2D::contacts() const {
    if (filled_) return points_;
    filled_ = true;
    points_.clear();
    // A handler before this one may have ended the contact.
    if (!contact_ || !system_ || !system_->ContactStillValid(slot_, contact_)) return points_;
    b2WorldManifold wm;
    contact_->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B.
    const Vec2 normal = selfIsA_ ? Vec2{wm.normal.x, wm.normal.y} : Vec2{-wm.normal.x, -wm.normal.y};
    for (int i = 0; i < contact_->GetManifold()->pointCount; ++i)
        points_.push_back({{wm.points[i].x, wm.points[i].y}, normal, wm.separations[i]});
    return points_;
}

}  // namespace qe
