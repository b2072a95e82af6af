#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The desktop keys through the game binary: arrows and Space play a level,
// Escape (Android's back button) closes, pauses, goes back and asks before quitting.
class BackKeys : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-backkeys-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs one session of a player of its own; the report (null when there is none) and the exit code.
    json Run(const json& script, const std::string& name, int& code) {
        const fs::path s = dir_ / (name + ".json"), r = dir_ / (name + "-report.json");
        std::ofstream(s) << script.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --size 270x480 --data-dir " +
                                (dir_ / ("data-" + name)).string() + " --script " + s.string() +
                                " --report " + r.string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(r);
        json report = json::parse(in, nullptr, false);
        return report.is_discarded() ? json() : report;
    }
    static bool Logged(const json& report, const std::string& part) {
        for (const json& l : report.value("log", json::array()))
            if (l.is_string() && l.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    static json Then(json a, const json& b) {
        for (const json& s : b) a.push_back(s);
        return a;
    }
    fs::path dir_;
};

// Under the consent form of a fresh install, back pauses nothing: the level
// below keeps running and is won.
TEST_F(BackKeys, EscapeLeavesTheConsentFormToThePlayer) {
    json script = json::parse(R"([{"until": {"scene": 3}, "timeout": 20},
        {"until": {"active": "ConsentForm"}, "timeout": 5},
        {"key": "Escape"}, {"wait": 0.3},
        {"until": {"active": "ConsentForm"}, "timeout": 0.02},
        {"call": "ConsentFormOverlay.Accept"},
        {"until": {"active": "CanvasManager"}, "timeout": 5}, {"wait": 0.5},
        {"call": "CanvasManager.onplayGAME", "args": [0]}, {"wait": 1.6},
        {"wait": 2.0}, {"tap": "PinGate"}, {"wait": 0.6},
        {"key": "Right", "seconds": 3.8},
        {"until": {"active": "WinPopup"}, "timeout": 10}])");
    int code = 0;
    json r = Run(script, "consent", code);
    EXPECT_EQ(code, 0) << r.value("error", "");
}

// A fresh install in level 1, ready for input.
const json kInLevelOne = json::parse(R"([{"until": {"scene": 3}, "timeout": 20},
    {"until": {"active": "ConsentForm"}, "timeout": 5}, {"call": "ConsentFormOverlay.Accept"},
    {"until": {"active": "CanvasManager"}, "timeout": 5}, {"wait": 0.5},
    {"call": "CanvasManager.onplayGAME", "args": [0]}, {"wait": 1.6}])");

TEST_F(BackKeys, LevelOneIsWonWithTheArrowKeysAndEscapeOpensAndClosesThePause) {
    // The level's own solution, with the walk button's hold played on the arrow key.
    json script = Then(kInLevelOne, json::parse(R"([
        {"wait": 2.0},
        {"key": "Escape"},
        {"until": {"active": "PausePopup"}, "timeout": 1},
        {"key": "Escape"},
        {"wait": 0.3},
        {"tap": "PinGate"}, {"wait": 0.6},
        {"key": "Right", "seconds": 3.8},
        {"until": {"active": "WinPopup"}, "timeout": 10}
    ])"));
    int code = 0;
    json r = Run(script, "keys", code);
    // Had the second Escape left the pause open, the frozen level could not have been won.
    ASSERT_EQ(code, 0) << r.dump(1).substr(0, 4000);
    EXPECT_EQ(r["prefs"]["Level"]["value"], 1) << "the win advanced the frontier";
}

// However the hero walks in (the walk button still held, or the arrow key),
// the treasure opens and throws its coins before the win popup comes.
TEST_F(BackKeys, TheHeroWalkingIntoTheTreasureOpensTheChest) {
    for (const char* walk :
         {R"({"hold": "RightButton", "seconds": 3.8})", R"({"key": "Right", "seconds": 3.8})"}) {
        json script = Then(kInLevelOne,
                           json::parse(std::string(R"([{"wait": 2.0}, {"tap": "PinGate"}, {"wait": 0.6},)") +
                                       walk + R"(, {"until": {"active": "BurstCoin"}, "timeout": 3}])"));
        int code = 0;
        json r = Run(script, walk[2] == 'h' ? "chest-hold" : "chest-key", code);
        EXPECT_EQ(code, 0) << walk << "\n" << r.value("error", "");
    }
}

// The level's skip, hint and action buttons are dimmed (not interactable)
// while they cannot act: the hint never in the first level nor while one
// flies, the action button while the hero (whose action is the treasure's) is
// controlled; skip whenever its video can be offered.
TEST_F(BackKeys, TheHudButtonsAreDimmedWhileTheyCannotAct) {
    json script = Then(kInLevelOne, json::parse(R"([
        {"wait": 0.5},
        {"inspect": "Button", "on": "HintButton"},
        {"inspect": "Button", "on": "ActionButton"},
        {"inspect": "Button", "on": "SkipButton"},
        {"tap": "ButtonSkipToturial"}, {"wait": 0.3},
        {"setPref": {"key": "LevelHere", "int": 1}}, {"frames": 2},
        {"inspect": "Button", "on": "HintButton"},
        {"tap": "HintButton"}, {"frames": 2},
        {"inspect": "Button", "on": "HintButton"}
    ])"));
    int code = 0;
    json r = Run(script, "hud", code);
    ASSERT_EQ(code, 0) << r.value("error", "");
    ASSERT_EQ(r["inspect"].size(), 5u);
    auto interactable = [&](size_t i) { return r["inspect"][i]["fields"]["interactable"].get<bool>(); };
    EXPECT_FALSE(interactable(0)) << "no hints in the first level";
    EXPECT_FALSE(interactable(1)) << "the hero has no action of his own";
    EXPECT_TRUE(interactable(2)) << "skip by video";
    EXPECT_TRUE(interactable(3)) << "past the first level, with hints and stars left";
    EXPECT_FALSE(interactable(4)) << "while the firefly flies";
    EXPECT_EQ(r["prefs"]["totalHind"]["value"], 2) << "the one hint was spent";
}

TEST_F(BackKeys, EscapeDoesNothingUnderAPopupThatCannotBeClosedYet) {
    // The win popup's end animation: back neither leaves it nor pauses the level under it.
    json script = Then(kInLevelOne, json::parse(R"([
        {"wait": 2.0}, {"tap": "PinGate"}, {"wait": 0.6},
        {"key": "Right", "seconds": 3.8},
        {"until": {"active": "WinPopup"}, "timeout": 10},
        {"key": "Escape"}, {"wait": 0.2},
        {"until": {"active": "WinPopup"}, "timeout": 0.02},
        {"until": {"active": "MapButton"}, "timeout": 10},
        {"key": "Escape"},
        {"until": {"active": "SelectMap"}, "timeout": 3}
    ])"));
    int code = 0;
    json r = Run(script, "win", code);
    EXPECT_EQ(code, 0) << r.dump(1).substr(0, 4000);
}

// Escape on the quit question stays (the shop button can be tapped again), the
// shop's Escape comes back, and the answer "Quit" ends the run normally.
TEST_F(BackKeys, OnTheMapEscapeGoesHomeWhereItAsksBeforeQuitting) {
    json script = Then(kInLevelOne, json::parse(R"([
        {"wait": 2.0}, {"tap": "PinGate"}, {"wait": 0.6},
        {"key": "Right", "seconds": 3.8},
        {"until": {"active": "MapButton"}, "timeout": 15},
        {"tap": "MapButton"},
        {"until": {"active": "SelectMap"}, "timeout": 3}, {"wait": 1.5},
        {"key": "Escape"},
        {"until": {"scene": 1}, "timeout": 6}, {"wait": 1.0},
        {"key": "Escape"},
        {"until": {"active": "QuitDialog"}, "timeout": 1},
        {"key": "Escape"},
        {"wait": 0.2},
        {"tap": "ShopButton"},
        {"until": {"scene": 2}, "timeout": 6}, {"wait": 1.0},
        {"key": "Escape"},
        {"until": {"scene": 1}, "timeout": 6}, {"wait": 1.0},
        {"key": "Escape"},
        {"until": {"active": "QuitDialog"}, "timeout": 1},
        {"tap": "LeaveButton"},
        {"wait": 30}
    ])"));
    int code = 0;
    json r = Run(script, "home", code);
    ASSERT_EQ(code, 0) << r.dump(1).substr(0, 4000);
    EXPECT_TRUE(Logged(r, "back: the player chose to quit"));
    EXPECT_LT(r.value("seconds", 1e9), 60.0) << "the run ended at the player's answer, not after the wait";
    EXPECT_EQ(r.value("scene", -1), 1);
    EXPECT_EQ(r["prefs"]["Level"]["value"], 1) << "progress kept";
}

}  // namespace
