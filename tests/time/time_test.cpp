/*
 * Checks the random ranges and the clock that tests can set by hand; both are global, so each test
 * seeds or sets its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"

using namespace qe;

TEST(RandomTest, IntegerRangeExcludesUpperBoundAndRealRangeIncludesBoth) {
    Random::InitState(7);
    std::set<int> ints;
    // The bounds start crossed, so the first sample sets both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(Random::Range(6, 8));
        float f = Random::Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{6, 7}));
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(ClockTest, ManualClockMovesWithFramesAndAdvance) {
    ASSERT_TRUE(Clock::SetLocal("2026-03-01T23:59:30"));
    Clock::Tick(15.0);
    Clock::Advance(60.0);
    // 30 s plus 15 s and 60 s passes midnight: 23:59:30 becomes 00:00:45 the next day.
    EXPECT_EQ(Clock::Format(Clock::Now()), "2026-03-02T00:00:45");
    auto stamp = Clock::FromLocal({2026, 3, 1, 23, 0, 45});
    ASSERT_TRUE(stamp);
    EXPECT_EQ(Clock::NowEpoch() - *stamp, 3600);
    EXPECT_FALSE(Clock::FromLocal({0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(Clock::SetLocal("yesterday"));
    // Puts the shared clock back for the tests that follow.
    Clock::UseSystem();
}
