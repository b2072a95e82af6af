/*
 * Checks how finger points on the screen become a wheel angle. A press fixes the centre and the
 * first direction; each later move adds the signed turn since the previous point, scaled by
 * factor, to wheelAngle, which stops at 0 and 720. The tests feed whole paths through Press and
 * Move and compare the final angle, so a wrong sign, a missed wrap or a jump near the centre shows
 * up as a wrong sum.
 */
#include "elements/wheel_drag.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quillo::WheelDrag;

namespace {
// A screen point (y down) at `deg` clockwise from up around c.
qe::Vec2 At(qe::Vec2 c, float deg, float r = 100) {
    const float a = deg * 3.14159265f / 180.0f;
    // Minus on the cosine because y grows downward: 0 degrees lands above c, 90 gives (c.x + r,
    // c.y), to its right.
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}
}  // namespace

TEST(WheelDrag, AnglesAreClockwiseFromUpOnTheScreen) {
    const qe::Vec2 c{300, 400};
    EXPECT_NEAR(WheelDrag::AngleOf(c, {300, 300}), 0, 1e-4);
    EXPECT_NEAR(WheelDrag::AngleOf(c, {400, 400}), 90, 1e-4);
    // Straight down is both 180 and -180, so the sign is left open.
    EXPECT_NEAR(std::fabs(WheelDrag::AngleOf(c, {300, 500})), 180, 1e-4);
    EXPECT_NEAR(WheelDrag::AngleOf(c, {200, 400}), -90, 1e-4);
    EXPECT_EQ(WheelDrag::AngleOf(c, c), 0);
}

TEST(WheelDrag, SumsTheAngleSweptInEitherDirectionAtAnySpeedAcrossTopBottomAndWrap) {
    struct Case {
        const char* name;
        float factor, start;
        std::vector<float> path;  // finger angles, the first is the press
        float expected;
    };
    // Across the bottom, 190 degrees is the same direction as -170, so the step from 170 must
    // count as +20, not -340. At the top end, 700 + 45 is held at 720 and the next 45 is lost;
    // turning back 45 then gives 675 at once, with no overshoot to unwind first.
    const Case cases[] = {
        {"clockwise once round, small steps",
         1,
         0,
         {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360},
         360},
        {"counter-clockwise once round",
         1,
         400,
         {0, -30, -60, -90, -120, -150, -180, -210, -240, -270, -300, -330, -360},
         40},
        {"clockwise across the bottom wrap", 1, 0, {150, 170, 190, 210}, 60},
        {"counter-clockwise across the bottom wrap", 1, 100, {210, 190, 170, 150}, 40},
        {"clockwise across the top", 1, 0, {-40, -10, 20, 50}, 90},
        {"fast: 150 degrees a move", 1, 0, {0, 150, 300, 450}, 450},
        {"fast across the wrap, counter-clockwise", 1, 600, {100, -50, -200}, 300},
        {"half speed for the platform wheel", 0.5f, 0, {0, 90, 180, 270, 360, 450, 540, 630, 720}, 360},
        {"stops at the top end and turns back at once", 1, 700, {0, 45, 90, 45}, 675},
        {"stops at zero", 1, 20, {0, -90, -180, -90}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelDrag w;
        w.factor = c.factor;
        w.wheelAngle = c.start;
        const qe::Vec2 centre{500, 800};
        w.Press(centre, At(centre, c.path[0]));
        for (size_t i = 1; i < c.path.size(); ++i) w.Move(At(centre, c.path[i]));
        EXPECT_NEAR(w.wheelAngle, c.expected, 0.01f);
    }
}

TEST(WheelDrag, TheCentreCircleTurnsNothingAndLeavingItDoesNotJump) {
    const qe::Vec2 c{500, 800};
    struct Case {
        const char* name;
        std::vector<qe::Vec2> path;
        float expected;
    };
    const Case cases[] = {
        // Straight through the middle in one move: ±180 either way, so nothing.
        {"across the centre in one move", {At(c, 90), At(c, -90)}, 0},
        // In and around inside the 20 px circle, then out beside where it went in.
        {"circling inside the dead circle",
         {At(c, 0), At(c, 0, 10), At(c, 90, 10), At(c, 180, 10), At(c, 180, 100)},
         0},
        {"out of it and on", {At(c, 0), At(c, 90, 10), At(c, 90, 100), At(c, 120, 100)}, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WheelDrag w;
        // Starting at 100 lets a wrong turn show either way; from 0 a backward one would vanish in
        // the stop.
        w.wheelAngle = 100;
        w.Press(c, k.path[0]);
        for (size_t i = 1; i < k.path.size(); ++i) w.Move(k.path[i]);
        EXPECT_NEAR(w.wheelAngle, 100 + k.expected, 0.01f);
    }
}
