/*
 * Accumulates the turn of a dragged wheel from successive pointer positions. Press must come
 * first, as it sets the centre, angle and point that Move compares with.
 */
#include "elements/wheel_drag.hpp"

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {
constexpr float kRad2Deg = 57.29577951308232f;

// Squared distance from c to the segment a-b.
float SegmentDistanceSq(qe::Vec2 a, qe::Vec2 b, qe::Vec2 c) {
    const qe::Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A pointer that has not moved gives a segment of no length; t = 0 then measures from a.
    float t = len2 > 0 ? ((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const qe::Vec2 q{a.x + ab.x * t - c.x, a.y + ab.y * t - c.y};
    return q.x * q.x + q.y * q.y;
}
}  // namespace

float WheelDrag::AngleOf(qe::Vec2 center, qe::Vec2 p) {
    const qe::Vec2 v = p - center;
    if (v.x == 0 && v.y == 0) return 0;
    return std::atan2(v.x, -v.y) * kRad2Deg;
}

void WheelDrag::Press(qe::Vec2 center, qe::Vec2 p) {
    centerPoint = center;
    wheelPrevAngle = AngleOf(center, p);
    prevPoint_ = p;
}

void WheelDrag::Move(qe::Vec2 p) {
    // Rejected before any state changes, because a NaN added to wheelAngle would stay there.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const float a = AngleOf(centerPoint, p);
    const float r2 = kDeadRadius * kDeadRadius;
    if (SegmentDistanceSq(prevPoint_, p, centerPoint) >= r2) {
        float delta = std::fmod(a - wheelPrevAngle, 360.0f);
        // From 170 to -170 the raw difference is -340, which becomes +20.
        if (delta > 180) delta -= 360;
        if (delta <= -180) delta += 360;
        wheelAngle += delta * factor;
    }
    // std::clamp needs ordered bounds, hence the inner max.
    wheelAngle = std::clamp(wheelAngle, minAngle, std::max(minAngle, maxAngle));
    wheelPrevAngle = a;
    prevPoint_ = p;
}

}  // namespace quillo
