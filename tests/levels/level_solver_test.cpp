/*
 * Follows the level solver from listing the candidate plays of a level file, through replaying
 * them into a report, to stretching the waits of recorded steps. Candidate labels serve as the
 * readable form of a play, and comparing them in order also fixes the order of the search. Tests
 * that load level files switch the process-wide log echo off while they work and back on
 * afterwards.
 */
#include "levels/level_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/level_replay.hpp"
#include "platform/core/log.hpp"

namespace {

std::string Fixture(const char* name) {
    return std::string(QUILLO_FIXTURES_DIR) + "/" + name;
}

std::vector<std::string> Labels(const std::vector<quillo::LevelSolver::Candidate>& cs) {
    std::vector<std::string> out;
    for (const auto& c : cs) out.push_back(c.label);
    return out;
}

// Every order of the pins and every shorter selection, longest first, each walked both ways; the hidden
// star is tapped first in every play.
TEST(LevelSolver, CandidatesAreEveryOrderOfTheActionsThenAWalk) {
    qe::SetLogEcho(false);
    std::vector<quillo::LevelSolver::Candidate> cs;
    std::string err;
    ASSERT_TRUE(quillo::LevelSolver::Candidates(Fixture("levels/solver/two_pins.json"), {}, cs, err)) << err;
    // Two orders of both pins, two single pins and no pin at all make five selections; two walking
    // directions make ten plays.
    EXPECT_EQ(Labels(cs), (std::vector<std::string>{"PinA, PinB, walk right", "PinA, PinB, walk left",
                                                    "PinB, PinA, walk right", "PinB, PinA, walk left",
                                                    "PinA, walk right", "PinA, walk left", "PinB, walk right",
                                                    "PinB, walk left", "walk right", "walk left"}));
    // The label leaves out the tap on the hidden star, but the actions contain it. Every tap is
    // followed by a wait, 0.3 s after the star and 1.5 s after a pin, before the next step begins.
    const nlohmann::json first = nlohmann::json::parse(R"([{"tap": "Secret"}, {"wait": 0.3}, {"tap": "PinA"},
        {"wait": 1.5}, {"tap": "PinB"}, {"wait": 1.5}, {"hold": "RightButton", "seconds": 6.0}])");
    EXPECT_EQ(cs[0].actions, first);

    // Capped: a sample of the same plays, the same one every time.
    quillo::SolveOptions capped;
    // Four of the ten plays are kept. Two separate calls must pick the same four in the same
    // order, or reports would differ from run to run.
    capped.maxCandidates = 4;
    std::vector<quillo::LevelSolver::Candidate> a, b;
    ASSERT_TRUE(quillo::LevelSolver::Candidates(Fixture("levels/solver/two_pins.json"), capped, a, err));
    ASSERT_TRUE(quillo::LevelSolver::Candidates(Fixture("levels/solver/two_pins.json"), capped, b, err));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(Labels(a), Labels(b));
    for (const std::string& l : Labels(a))
        EXPECT_NE(std::find(Labels(cs).begin(), Labels(cs).end(), l), Labels(cs).end()) << l;

    EXPECT_FALSE(quillo::LevelSolver::Candidates(Fixture("levels/solver/missing.json"), {}, a, err));
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
    qe::SetLogEcho(true);
}

TEST(LevelSolver, ReportsEachLevelAndWhyItFails) {
    qe::SetLogEcho(false);
    quillo::SolveOptions o;
    o.workers = 4;
    const auto reports = quillo::LevelSolver::Solve(
        {Fixture("levels/solver/two_pins.json"), Fixture("levels/solver/idle_wins.json"),
         Fixture("play/levels/replay_lava.json"), Fixture("levels/solver/missing.json")},
        o);
    qe::SetLogEcho(true);
    ASSERT_EQ(reports.size(), 4u);

    const quillo::LevelReport& pins = reports[0];
    EXPECT_EQ(pins.failures, std::vector<std::string>{});
    EXPECT_EQ(pins.candidates, 10);
    EXPECT_EQ(pins.won, 5) << "every play that walks right wins";
    EXPECT_EQ(pins.lost, 5) << "every play that walks left meets the lava";
    // Each pin puts another 1.5 s before the walk: with both pins it starts after 0.3 + 1.5 + 1.5
    // = 3.3 s, with none after 0.3 s. The play without pins therefore wins soonest.
    EXPECT_EQ(pins.shortestPlay, "walk right");
    // The idle run must end undecided, neither won nor lost, while the stretched solution has to
    // win just like the plain one.
    EXPECT_TRUE(pins.solution.won && pins.stretched.won && pins.wrongOrder.lost && !pins.idle.won &&
                !pins.idle.lost);

    // This level is won at 0.0 s, before any step matters, so even the recorded wrong order ends
    // in a win. Failures are compared in the order they are reported.
    EXPECT_EQ(reports[1].failures,
              (std::vector<std::string>{"doing nothing for 30.0 s wins",
                                        "the recorded wrong order does not lose (WIN 0.0 s)"}));
    // The opposite case: the level is lost at 0.0 s, so neither the search nor the recorded
    // solution can win.
    EXPECT_EQ(reports[2].failures,
              (std::vector<std::string>{"no candidate play wins",
                                        "the recorded solution does not win (LOSE 0.0 s)"}));
    // A file that cannot be opened still gets a report at its own index, so reports line up with
    // the files passed in, and it carries that single failure.
    ASSERT_EQ(reports[3].failures.size(), 1u);
    EXPECT_NE(reports[3].failures[0].find("cannot open"), std::string::npos);

    // The same report on every run, however the replays were spread.
    o.workers = 1;
    qe::SetLogEcho(false);
    const auto again = quillo::LevelSolver::Solve({Fixture("levels/solver/two_pins.json")}, o);
    qe::SetLogEcho(true);
    // Comparing the JSON covers everything that is serialised in one go. The next line checks that
    // reading a report back and writing it again loses none of it.
    EXPECT_EQ(again[0].ToJson(), pins.ToJson());
    EXPECT_EQ(quillo::LevelReport::FromJson(pins.ToJson()).ToJson(), pins.ToJson());
}

TEST(LevelSolver, StretchLengthensEveryWaitAndNothingElse) {
    const nlohmann::json actions = nlohmann::json::parse(
        R"([{"wait": 1.0}, {"frames": 10}, {"tap": "Pin"}, {"hold": "RightButton", "seconds": 2}, "junk"])");
    // 1.0 s becomes 1.2 s and 10 frames become 12. The hold keeps its 2 seconds, and an entry that
    // is not an object passes through unchanged.
    EXPECT_EQ(
        quillo::LevelReplay::Stretch(actions, 1.2),
        nlohmann::json::parse(
            R"([{"wait": 1.2}, {"frames": 12}, {"tap": "Pin"}, {"hold": "RightButton", "seconds": 2}, "junk"])"));
    EXPECT_EQ(quillo::LevelReplay::Stretch(actions, 0), actions)
        << "a factor that is not positive changes nothing";
}

}  // namespace

namespace {

// Each kind of object offers the player's action on it: the single-action plays that walk right.
TEST(LevelSolver, EveryKindOfObjectOffersItsAction) {
    struct Case {
        const char* file;
        std::vector<std::string> plays;
    };
    const Case cases[] = {
        {"levels/levers/lever.json", {"Lever swipe right, walk right", "Lever swipe left, walk right"}},
        {"levels/levers/wheel.json",
         {"WheelBridge clockwise, walk right", "WheelBridge anticlockwise, walk right"}},
        {"levels/portals/gravitation_button.json", {"GravitySwitch, walk right"}},
        {"levels/portals/flyflower.json",
         {"Lotus, walk right", "step right, walk right", "step left, walk right"}},
        {"levels/enemies/spider_one.json", {"Spider, walk right"}},
    };
    qe::SetLogEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<quillo::LevelSolver::Candidate> cs;
        std::string err;
        ASSERT_TRUE(quillo::LevelSolver::Candidates(Fixture(c.file), {}, cs, err)) << err;
        std::vector<std::string> single;
        // One comma means exactly one action before the walk. "walk right" is 10 characters long,
        // and the size test comes first because size() - 10 is unsigned and would wrap around for
        // a shorter label.
        for (const auto& cand : cs)
            if (std::count(cand.label.begin(), cand.label.end(), ',') == 1 && cand.label.size() > 10 &&
                cand.label.substr(cand.label.size() - 10) == "walk right")
                single.push_back(cand.label);
        EXPECT_EQ(single, c.plays);
    }
    qe::SetLogEcho(true);
}

}  // namespace
