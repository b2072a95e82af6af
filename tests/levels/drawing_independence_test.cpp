/*
 * Plays each level's recorded solution twice in the same process, once with default options and
 * once drawing every frame, and compares how the two runs end. Levels() supplies the parameters,
 * so there is one test for each level number it finds. Both runs get the same actions, which
 * leaves drawing as the only difference between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "levels/level_replay.hpp"
#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace {

// Headless runs rasterise only for screenshots; a window draws every frame.
// A level must play out the same either way: same result, same stars, every
// body at the same place when the run stops.
class DrawingIndependence : public ::testing::TestWithParam<int> {};

TEST_P(DrawingIndependence, SolutionEndsTheSameDrawnOrNot) {
    const std::string file =
        (fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(GetParam()) + ".json")).string();
    nlohmann::json actions;
    std::string err;
    ASSERT_TRUE(quillo::LevelReplay::ReadActions(file, "solution", actions, err)) << err;
    qe::SetLogEcho(false);
    quillo::ReplayOptions undrawn;
    quillo::ReplayOptions drawn;
    drawn.drawEveryFrame = true;
    const quillo::ReplayResult a = quillo::LevelReplay::Run(file, actions, undrawn);
    const quillo::ReplayResult b = quillo::LevelReplay::Run(file, actions, drawn);
    qe::SetLogEcho(true);
    // Errors are ruled out first, because two runs that both failed to start could agree on
    // everything below.
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    EXPECT_TRUE(a.won);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.lost, b.lost);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.stars, b.stars);
    // Two empty lists would pass the loop without comparing anything. The sizes must match before
    // it, since b is indexed by a's length.
    ASSERT_FALSE(a.bodies.empty());
    ASSERT_EQ(a.bodies.size(), b.bodies.size());
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        SCOPED_TRACE(a.bodies[i].name);
        EXPECT_EQ(a.bodies[i].name, b.bodies[i].name);
        EXPECT_FLOAT_EQ(a.bodies[i].x, b.bodies[i].x);
        EXPECT_FLOAT_EQ(a.bodies[i].y, b.bodies[i].y);
        EXPECT_FLOAT_EQ(a.bodies[i].rotation, b.bodies[i].rotation);
    }
}

std::vector<int> Levels() {
    std::vector<int> found;
    // Counting stops at the first missing number: with 0, 1 and 3 on disk only 0 and 1 are
    // returned.
    for (int n = 0; fs::exists(fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(n) + ".json")); ++n)
        found.push_back(n);
    return found;
}

INSTANTIATE_TEST_SUITE_P(Shipped, DrawingIndependence, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
