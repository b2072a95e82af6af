/*
 * Checks that water which leaves its liquid area vanishes after a random wait of 3.5 to 4 seconds,
 * and that coming back does not stop this while turning to stone does. The first test plays each
 * course of events under several random seeds and times the moment the droplet goes inactive; the
 * second lets six droplets out together and looks for a spread in their times.
 */
#include "elements/water_manager.hpp"
#include "liquids_fixture.hpp"

using quillo::WaterManager;

namespace liquids {
namespace {

TEST_F(LiquidsTest, WaterOutsideItsAreaEvaporatesUnlessItTurnsToStone) {
    enum class Then { StayInside, Leave, LeaveAndReturn, LeaveThenMeetLava, MeetLavaInside };
    struct Case {
        const char* what;
        Then then;
        bool vanishes;
    };
    const Case cases[] = {
        {"stays in its area", Then::StayInside, false},
        {"runs out", Then::Leave, true},
        {"runs out and back in", Then::LeaveAndReturn, true},
        {"runs out, then meets lava", Then::LeaveThenMeetLava, false},
        {"turns to stone in its area (the stone no longer touches the area)", Then::MeetLavaInside, false},
    };
    // The wait is random, so each case must hold for more than one seed. Seeding comes after the
    // reset and before the droplet is spawned, which makes every run repeatable.
    for (uint64_t seed : {1u, 2u, 3u}) {
        for (const auto& c : cases) {
            qe::World::Get().Reset();
            qe::Random::InitState(seed);
            counter = qe::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
            Spawn("LiquidArea", {0, 0});
            qe::GameObject* water = Spawn("WaterDroplet", {0, 0});
            auto* wm = water->GetComponent<WaterManager>();
            PhysicsSteps(2);
            EXPECT_TRUE(wm->setVaporize) << c.what;
            // All times below count from here, just before the move out, so the second spent
            // before coming back is part of the 3.5 to 4.
            const double left = qe::Time::time();
            if (c.then == Then::MeetLavaInside)
                Spawn("LavaDroplet", {0.17f, 0});
            else if (c.then != Then::StayInside)
                MoveTo(water, {3, 0});
            Seconds(1.0);
            if (c.then == Then::LeaveAndReturn) MoveTo(water, {0, 0});
            // Lava is put 0.17 beside the water, which by now sits at x = 3; the case inside the
            // area uses the same gap.
            if (c.then == Then::LeaveThenMeetLava) Spawn("LavaDroplet", {3.17f, 0});
            // Stays negative as long as the droplet is active, which is how the cases that keep
            // their water are told apart.
            double goneAt = -1;
            while (qe::Time::time() - left < 5.0) {
                PhysicsSteps(1);
                if (goneAt < 0 && !water->activeSelf()) goneAt = qe::Time::time() - left;
            }
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            if (c.vanishes) {
                EXPECT_GE(goneAt, 3.5);
                EXPECT_LE(goneAt, 4.0 + 0.05) << "the exit is seen at the next physics step";
                EXPECT_EQ(water->tag, "None");
            } else {
                EXPECT_LT(goneAt, 0) << "still there";
                EXPECT_NE(water->tag, "None");
            }
            if (c.then == Then::LeaveThenMeetLava || c.then == Then::MeetLavaInside) {
                EXPECT_EQ(water->tag, "Tag_Stone");
            }
            if (c.then == Then::StayInside) {
                EXPECT_TRUE(wm->setVaporize);
            }
        }
    }
}

// The random wait really spreads over its range.
TEST_F(LiquidsTest, EvaporationTimesDiffer) {
    Spawn("LiquidArea", {0, 0});
    std::vector<qe::GameObject*> drops;
    for (int i = 0; i < 6; ++i) drops.push_back(Spawn("WaterDroplet", {-0.6f + 0.2f * float(i), 0}));
    PhysicsSteps(1);
    for (int i = 0; i < 6; ++i) MoveTo(drops[size_t(i)], {3, -0.6f + 0.2f * float(i)});
    const double left = qe::Time::time();
    double first = -1, last = -1;
    // 4.2 seconds outlast the longest wait of 4.0 plus the step in which the exit is noticed.
    while (qe::Time::time() - left < 4.2) {
        PhysicsSteps(1);
        int gone = 0;
        for (auto* d : drops) gone += !d->activeSelf();
        if (gone > 0 && first < 0) first = qe::Time::time() - left;
        if (gone == 6 && last < 0) last = qe::Time::time() - left;
    }
    // Still -1 unless all six have gone; the difference below means nothing without that.
    ASSERT_GT(last, 0);
    // 0.05 seconds is three frames of 1/60.
    EXPECT_GT(last - first, 0.05) << "not all droplets vanish in the same step";
}

}  // namespace
}  // namespace liquids
