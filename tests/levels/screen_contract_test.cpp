/*
 * Tests the screen layout rules from three sides: levels whose objects reach the HUD, leave the
 * play area or overlap a rock, rules files with unusable numbers, and the Python level builder's
 * copy of the numbers. Level() provides a layout that passes by itself, so a refusal comes from
 * the objects a case adds. The rules are loaded from a temporary file in one test and taken from
 * Shipped() in another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levels/level_contract.hpp"
#include "levels/screen_rules.hpp"
#include "platform/core/log.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A level with a hero and a chest low in the middle, plus the objects under test.
json Level(const std::string& children) {
    // The extra objects follow the hero and the chest, with a comma only when there are some,
    // since a trailing comma would not parse. Ids 1 to 3 are taken, which is why the cases number
    // theirs from 10.
    return json::parse(R"({"root": {"id": 1, "name": "Level",
        "components": [{"type": "LevelManager", "fields": {"l_Star": []}}],
        "children": [{"id": 2, "name": "Hero", "tag": "Player", "position": [-1, -2]},
                     {"id": 3, "name": "Chest", "tag": "Treasure", "position": [1, -2]})" +
                       (children.empty() ? "" : ", " + children) + "]}}");
}

// The first case points the pin's PointEnd at this id, giving the gate at y -1.5 an end point at y
// -0.2. The case after it has no such override.
const std::string kGateLow = R"({"id": 11, "name": "GateOpen", "position": [0, -0.2]})";
// One unit square around (0, 0.5), so its right edge is at x 0.5. A star centred at x 1 stays
// clear of it, while one at x 0.6 has its centre only 0.1 away and overlaps.
const std::string kRock = R"({"id": 20, "name": "Rock", "tag": "Ground", "layer": 8, "position": [0, 0.5],
    "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]})";

TEST(ScreenContract, ObjectsThatReachTheHudOrLeaveTheSafeWidthAreRefused) {
    struct Case {
        const char* what;
        std::string children;
        const char* error;  // what the one breach says; nullptr: accepted
    };
    // Moving parts are judged by where they end up as well as where they rest. The same pull pin
    // at (0, 0) is accepted unrotated and refused when turned by 90 degrees, because it then
    // slides up. The button's gate is 1.2 high and moves from y 0.2 to y 1.6, which takes its top
    // edge from 0.8 to 2.2; the message names the gate and not the button.
    const Case cases[] = {
        {"a push gate opening short of the star slots",
         R"({"id": 10, "prefab": "PinPush", "name": "Gate", "position": [0, -1.5], "rotation": 90,
             "overrides": {"pin": {"PointEnd": 11}}}, )" +
             kGateLow,
         nullptr},
        {"a push gate sliding into the star slots",
         R"({"id": 10, "prefab": "PinPush", "name": "Gate", "position": [0, -0.8], "rotation": 90})",
         R"(object "Gate": the pushed pin enters the HUD)"},
        {"a pull pin at mid height", R"({"id": 10, "prefab": "Pin", "name": "Pin", "position": [0, 0]})",
         nullptr},
        {"a pull pin sliding out under the hint button",
         R"({"id": 10, "prefab": "Pin", "name": "Pin", "position": [0, 1.7]})",
         R"(object "Pin": the pulled pin enters the HUD)"},
        {"a pull pin pulled up into the star slots",
         R"({"id": 10, "prefab": "Pin", "name": "Pin", "position": [0, 0], "rotation": 90})",
         R"(object "Pin": the pulled pin enters the HUD)"},
        {"a pull pin's ring beyond the safe width",
         R"({"id": 10, "prefab": "Pin", "name": "Pin", "position": [1.6, 0]})",
         R"(object "Pin": the pin's ring leaves the play area)"},
        {"a button's gate opening into the star slots",
         R"({"id": 10, "prefab": "ButtonLever", "name": "Button", "position": [1, -1.5],
             "overrides": {"Buttonlever": {"lever": 12, "posOff": 13, "posOpen": 14}}},
            {"id": 12, "name": "GateRock", "tag": "Ground", "layer": 8, "position": [0, 0.2],
             "components": [{"type": "BoxCollider2D", "fields": {"size": [0.3, 1.2]}}]},
            {"id": 13, "name": "Closed", "position": [0, 0.2]}, {"id": 14, "name": "Open", "position": [0, 1.6]})",
         R"(object "GateRock": the gate enters the HUD)"},
        {"a hidden star beside the rock",
         kRock + R"(, {"id": 10, "prefab": "StarHidden", "name": "Star", "position": [1, 0.5]})", nullptr},
        {"a hidden star half in the rock",
         kRock + R"(, {"id": 10, "prefab": "StarHidden", "name": "Star", "position": [0.6, 0.5]})",
         R"(object "Star": the star overlaps the rock)"},
        {"a star in the pause button's corner",
         R"({"id": 10, "prefab": "StarHidden", "name": "Star", "position": [-2.0, 1.7]})",
         R"(object "Star": the star leaves the play area)"},
        {"a figure below the walk buttons",
         R"({"id": 10, "name": "Other", "tag": "Player", "position": [0, -3.6]})",
         R"(object "Other": it leaves the play area)"},
    };
    qe::SetLogEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> errors = quillo::LevelContract::Check(Level(c.children), "l.json");
        if (!c.error) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            continue;
        }
        // Exactly one message: an object that trips a second rule as well fails the case. It also
        // guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and whatever follows the quoted text is left open.
        EXPECT_EQ(errors[0].rfind(std::string("l.json: ") + c.error, 0), 0u) << errors[0];
    }
    qe::SetLogEcho(true);
}

TEST(ScreenRules, AMalformedRulesFileIsRefusedWithTheReason) {
    const fs::path dir = fs::temp_directory_path() / ("quillo-screen-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A braced list of pairs that each start with a string becomes a JSON object, while a pair of
    // numbers such as playY becomes an array. The broken variants below are copies of this one
    // with a single key changed.
    const json good = {{"rootY", 0.8},
                       {"screenHalfWidth", 2.8},
                       {"playX", {-2.7, 2.7}},
                       {"playY", {-3.5, 1.9}},
                       {"corner", {1.75, 1.55}}};
    struct Case {
        const char* what;
        json doc;
        const char* error;  // part of the message; nullptr: loads
    };
    json noCorner = good, textWidth = good, flipped = good;
    noCorner.erase("corner");
    textWidth["screenHalfWidth"] = "wide";
    // Lower and upper limit swapped: both are valid numbers, so only a check of their order can
    // catch it.
    flipped["playY"] = {1.9, -3.5};
    const Case cases[] = {
        {"the shipped numbers", good, nullptr},
        {"a missing list", noCorner, "\"corner\" is missing"},
        {"a word for a number", textWidth, "\"screenHalfWidth\" is missing or not a finite number"},
        {"an empty play area", flipped, "out of order"},
        {"not an object", json::array({1, 2}), "not a JSON object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. Opening it again in the next round empties it first.
        std::ofstream(dir / "rules.json") << c.doc.dump();
        quillo::ScreenRules r;
        std::string error;
        const bool ok = quillo::ScreenRules::Load((dir / "rules.json").string(), r, error);
        EXPECT_EQ(ok, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            // These two are the second number of playY and the first of corner, so a mix-up of the
            // positions within a list would show.
            EXPECT_FLOAT_EQ(r.playMaxY, 1.9f);
            EXPECT_FLOAT_EQ(r.cornerX, 1.75f);
        }
    }
    fs::remove_all(dir);
}

// The level scripts' builder and the validator judge by the same numbers.
TEST(ScreenRules, TheLevelScriptsReadTheSameNumbers) {
    // Python finds qlevel through the current directory, hence the cd. The stars unpack the three
    // pairs, so one line of 1 + 2 + 2 + 2 = 7 numbers is printed. The shell quotes the program in
    // single quotes, so it must not contain any itself.
    const std::string cmd = "cd " + std::string(QUILLO_ASSETS_DIR) +
                            "/../tools/levelgen && python3 -c 'import qlevel as q; "
                            "print(q.ROOT_Y, *q.PLAY_X, *q.PLAY_Y, *q.CORNER)'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    float v[7] = {};
    // Returns the count of numbers read. If python3 or the import fails, nothing arrives on the
    // pipe and the count is not 7, so the test stops before comparing zeros.
    const int n = std::fscanf(p, "%f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    pclose(p);
    ASSERT_EQ(n, 7);
    const quillo::ScreenRules& r = quillo::ScreenRules::Shipped();
    // The order must match the print call in the command, because values are paired by index
    // alone.
    const float want[7] = {r.rootY, r.playMinX, r.playMaxX, r.playMinY, r.playMaxY, r.cornerX, r.cornerY};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(v[i], want[i]) << i;
}

}  // namespace
