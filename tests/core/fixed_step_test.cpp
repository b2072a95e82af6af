#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

using namespace qe;

namespace {

class StepCounter final : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class FixedStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        counter = GameObject::Create("counter")->AddComponent<StepCounter>();
        World::Get().Step(0);  // Start runs
    }
    void TearDown() override { World::Get().Reset(); }
    StepCounter* counter = nullptr;
};

// Catch-up is capped: a slow frame runs at most the capped steps and its game
// time shrinks to what those steps cover; nothing is carried into the next frames.
TEST_F(FixedStepTest, ASlowFrameSlowsTheGameClockInsteadOfSpiralling) {
    const float dt = Time::fixedDeltaTime();
    const int cap = Time::kMaxFixedStepsPerFrame;
    struct Case {
        float frame;
        int steps;
        float gameTime;
    } cases[] = {
        {0.02f, 1, 0.02f},                              // one step, on time
        {float(cap) * 0.02f, cap, float(cap) * 0.02f},  // just inside the cap
        {0.1f, cap, float(cap) * 0.02f},                // five steps' worth
        {0.3f, cap, float(cap) * 0.02f},                // a long hitch
    };
    ASSERT_FLOAT_EQ(dt, 0.02f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const double before = Time::time();
        const double unscaledBefore = Time::unscaledTime();
        counter->steps = 0;
        World::Get().Step(c.frame);
        EXPECT_EQ(counter->steps, c.steps);
        EXPECT_NEAR(Time::deltaTime(), c.gameTime, 1e-5);
        EXPECT_NEAR(Time::time() - before, c.gameTime, 1e-5);
        EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, c.frame, 1e-5) << "real time still passes";
        // The next ordinary frame owes nothing to the slow one.
        counter->steps = 0;
        World::Get().Step(0.02f);
        EXPECT_EQ(counter->steps, 1);
    }
}

TEST_F(FixedStepTest, GameTimeAndPhysicsTimeStayTogetherThroughSlowFrames) {
    for (float frame : {0.016f, 0.25f, 0.033f, 0.2f, 0.016f, 0.1f}) World::Get().Step(frame);
    // Fixed time trails game time by less than one step.
    EXPECT_LE(Time::fixedTime(), Time::time() + 1e-6);
    EXPECT_GT(Time::fixedTime(), Time::time() - Time::fixedDeltaTime());
}

}  // namespace
