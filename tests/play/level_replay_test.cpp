/*
 * Runs levels through quillo::LevelReplay and checks what comes back: won, lost, an error text,
 * where the bodies ended, or a thumbnail on disk. Actions are either inline JSON or the name of a
 * key that ReadActions looks up in the level file, and the resulting list is handed to Run. The
 * last test runs the level tool as a separate process instead and judges it by its exit code
 * alone. The log echo is a process-wide switch, so tests that turn it off turn it on again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "play/level_replay.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Level(const char* name) { return std::string(QUILLO_FIXTURES_DIR) + "/play/levels/" + name; }

struct ReplayCase {
    const char* label;
    const char* file;
    const char* actions;  // a level key, or a JSON list
    bool won, lost;
};

class LevelReplayTest : public ::testing::TestWithParam<ReplayCase> {
protected:
    void SetUp() override { qe::SetLogEcho(false); }
    void TearDown() override { qe::SetLogEcho(true); }
};

TEST_P(LevelReplayTest, PlaysTheLevelInTheRealSceneAndReportsTheOutcome) {
    const ReplayCase& c = GetParam();
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing. That
    // tells the two kinds of actions apart: "[]" parses and is used as it stands, while the bare
    // word "solution" does not parse and is read as a key of the level file.
    json actions = json::parse(c.actions, nullptr, false);
    std::string err;
    if (actions.is_discarded()) {
        ASSERT_TRUE(quillo::LevelReplay::ReadActions(Level(c.file), c.actions, actions, err)) << err;
    }
    quillo::ReplayOptions o;
    // Both branches below measure against this limit: a decided run has to end before 4 s, an
    // undecided one has to reach it.
    o.timeLimit = 4;
    quillo::ReplayResult r = quillo::LevelReplay::Run(Level(c.file), actions, o);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.won, c.won);
    EXPECT_EQ(r.lost, c.lost);
    if (c.won || c.lost) {
        EXPECT_LT(r.seconds, 4.0) << "stops at the outcome";
    } else {
        EXPECT_GE(r.seconds, 4.0) << "plays out the time limit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelReplayTest,
    ::testing::Values(ReplayCase{"HoldRightWalksIntoTheTreasure", "replay_walk.json", "solution", true, false},
                      ReplayCase{"StandingStillDecidesNothing", "replay_walk.json", "[]", false, false},
                      ReplayCase{"WalkingAwayDecidesNothing", "replay_walk.json",
                                 R"([{"hold": "LeftButton", "seconds": 0.3}])", false, false},
                      ReplayCase{"FallingIntoLavaLoses", "replay_lava.json", "wrongOrder", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LevelReplay, ABrokenActionOrFileIsAnErrorNotAnOutcome) {
    qe::SetLogEcho(false);
    // All three strings are valid JSON, so the parse below succeeds and the error has to come from
    // Run itself: a tap on an unknown name, an unknown action, and a wait that is not a number.
    for (const char* bad : {R"([{"tap": "NoSuchThing"}])", R"([{"jump": 1}])", R"([{"wait": "long"}])"}) {
        SCOPED_TRACE(bad);
        quillo::ReplayResult r = quillo::LevelReplay::Run(Level("replay_walk.json"), json::parse(bad));
        EXPECT_NE(r.error, "");
        EXPECT_FALSE(r.won || r.lost);
    }
    EXPECT_NE(quillo::LevelReplay::Run(Level("missing.json"), json::array()).error, "");
    json actions;
    std::string err;
    EXPECT_FALSE(quillo::LevelReplay::ReadActions(Level("replay_walk.json"), "wrongOrder", actions, err));
    // The message has to carry the requested key, so that the reader learns which list could not
    // be read.
    EXPECT_NE(err.find("wrongOrder"), std::string::npos);
    qe::SetLogEcho(true);
}

// Each replay starts from the random state a fresh game starts in, so a level
// whose pieces fly at random (a crumbling bridge's debris) ends the same way
// however many replays ran before it in the process.
TEST(LevelReplay, ReplaysInOneProcessDrawTheSameRandomPieces) {
    const std::string file = std::string(QUILLO_FIXTURES_DIR) + "/levels/levers/stone_bridge.json";
    json actions;
    std::string err;
    ASSERT_TRUE(quillo::LevelReplay::ReadActions(file, "wrongOrder", actions, err)) << err;
    qe::SetLogEcho(false);
    const quillo::ReplayResult a = quillo::LevelReplay::Run(file, actions);
    const quillo::ReplayResult b = quillo::LevelReplay::Run(file, actions);
    // The echo comes back before the checks, because a failing ASSERT leaves the test at once.
    qe::SetLogEcho(true);
    ASSERT_TRUE(a.lost && b.lost);
    // The loop uses one index for both lists, so unequal lengths have to stop the test here.
    ASSERT_EQ(a.bodies.size(), b.bodies.size());
    int debris = 0;
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        SCOPED_TRACE(a.bodies[i].name);
        debris += a.bodies[i].name == "BridgeDebris";
        EXPECT_FLOAT_EQ(a.bodies[i].x, b.bodies[i].x);
        EXPECT_FLOAT_EQ(a.bodies[i].y, b.bodies[i].y);
        EXPECT_FLOAT_EQ(a.bodies[i].rotation, b.bodies[i].rotation);
    }
    // Without a single piece of debris the comparison above would say nothing about random pieces.
    EXPECT_GT(debris, 0) << "the bridge broke while the run lasted";
}

TEST(LevelReplay, ThumbnailWritesAPortraitPng) {
    qe::SetLogEcho(false);
    // The process id keeps test processes that run side by side from sharing a file.
    fs::path out = fs::temp_directory_path() / ("quillo-thumb-" + std::to_string(getpid()) + ".png");
    std::string err;
    ASSERT_TRUE(quillo::LevelReplay::Thumbnail(Level("replay_walk.json"), out.string(), {}, err)) << err;
    std::ifstream in(out, std::ios::binary);
    // 24 bytes reach just past the size in a PNG header: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width at 16 and height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    fs::remove(out);
    // A short read sets the stream's fail state, so this also catches a file under 24 bytes.
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head.data()) + 1, 3), "PNG");
    // PNG stores numbers with the high byte first. For 540 the bytes are 0, 0, 2, 28, which gives
    // 2 * 256 + 28. The casts come before the shifts so that the top byte is not shifted into the
    // sign bit of an int.
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 540u);
    EXPECT_EQ(be32(20), 960u);
    qe::SetLogEcho(true);
}

// A solution that does not win, or a wrong order that does not lose, fails the tool.
TEST(LevelTool, ExitCodeSaysWhetherEverySolutionDidWhatItShould) {
    const std::string walk = Level("replay_walk.json"), lava = Level("replay_lava.json");
    struct Case {
        std::string args;
        int code;
    };
    // One level that misses its expected end turns the whole call into 1, though the walk level
    // alone gives 0. A call without a file gives 2.
    for (const Case& c : {Case{"replay " + walk, 0}, Case{"replay " + walk + " " + lava, 1},
                          Case{"replay --wrong-order " + lava, 0}, Case{"replay --wrong-order " + walk, 1},
                          Case{"validate " + walk, 0}, Case{"replay", 2}}) {
        SCOPED_TRACE(c.args);
        // std::system returns a wait status, not the exit code, so it has to be unpacked with the
        // macros below.
        int status = std::system((std::string(QUILLO_LEVEL_TOOL) + " " + c.args + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
}

}  // namespace
