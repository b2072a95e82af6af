#pragma once
#include "platform/core/math.hpp"

namespace quillo {

// The turn of a wheel dragged in circles. Angles are measured clockwise from
// the screen's up direction, so turning clockwise raises the wheel's angle on
// both halves of the wheel. Each pointer move adds the signed angle swept
// since the last one (wrapped into -180..180), so the crossing of the wheel's
// top, bottom or the ±180 wrap never jumps, at any drag speed. Moves within
// kDeadRadius of the centre, or passing through that circle, turn nothing but
// keep the pointer's angle, so leaving the circle does not jump either.
class WheelDrag final {
public:
    static constexpr float kDeadRadius = 20.0f;  // screen pixels

    float factor = 1.0f;  // wheel degrees per degree swept by the finger
    float minAngle = 0, maxAngle = 720;
    float wheelAngle = 0;
    float wheelPrevAngle = 0;
    qe::Vec2 centerPoint;

    // Angle of a screen point (pixels, y down) around the centre, clockwise
    // from up, in (-180, 180]; 0 on the centre.
    static float AngleOf(qe::Vec2 center, qe::Vec2 p);
    void Press(qe::Vec2 center, qe::Vec2 p);
    void Move(qe::Vec2 p);

private:
    qe::Vec2 prevPoint_;
};

}  // namespace quillo
