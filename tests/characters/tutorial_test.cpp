/*
 * Plays the first level's tutorial in a separate process of the real game. Each Play call writes a
 * JSON script of waits, taps and inspections, runs the game binary on it without a window and
 * parses the JSON report left behind. The tests then read saved preferences, analytics events and
 * inspected fields from that report. A temporary folder per test holds script, report and player
 * data, so two Play calls in one test are the same player coming back, while another test starts
 * with a new one.
 */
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

// The first level's tutorial as a new player meets it, through the real game.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("quillo-tutorial-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run under the same process id would carry saved progress
        // into what must be a first start.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    enum class Start { First, AgainBeforeAWin, Returning };
    // Opens level 1 and runs the steps; the data folder carries over between calls. The very
    // first start asks for consent; until level 1 is won the boot goes straight back to it; a
    // returning player closes the app-open ad, plays from home and picks level 1 on the map.
    json Play(const std::string& steps, Start start = Start::First) {
        json script;
        if (start == Start::Returning) {
            // The level panel that opens with the map is closed first, so the level played comes
            // from tapping Node0 and not from the panel's own offer.
            script = json::parse(R"([{"until": {"scene": 1}, "timeout": 6},
                {"until": {"active": "AdClose"}, "timeout": 5}, {"tap": "AdClose"}, {"wait": 0.5},
                {"tap": "PlayButton"}, {"until": {"scene": 3}, "timeout": 4},
                {"until": {"active": "PlayLevel"}, "timeout": 5},
                {"tap": "LevelStartBack"}, {"tap": "Node0"},
                {"until": {"active": "PlayLevel"}, "timeout": 3}, {"tap": "PlayLevel"},
                {"until": {"active": "AdClose"}, "timeout": 15}, {"tap": "AdClose"}, {"wait": 2.0}])");
        } else {
            script = json::parse(R"([{"until": {"scene": 3}, "timeout": 20}])");
            // A later start uses the data folder in which consent was already given, so waiting
            // for the form there would only run into the timeout.
            if (start == Start::First)
                for (const auto& s : json::parse(R"([{"until": {"active": "ConsentForm"}, "timeout": 5},
                                                     {"call": "ConsentFormOverlay.Accept"}])"))
                    script.push_back(s);
            for (const auto& s : json::parse(R"([{"until": {"active": "CanvasManager"}, "timeout": 5},
                    {"wait": 0.5}, {"call": "CanvasManager.onplayGAME", "args": [0]}, {"wait": 1.6}])"))
                script.push_back(s);
        }
        // The steps are appended one by one because the script must be a single flat array, not an
        // array inside an array.
        for (const auto& s : json::parse(steps)) script.push_back(s);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before the game opens it.
        std::ofstream(dir_ / "script.json") << script.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --seed 1 --data-dir " +
                                (dir_ / "data").string() + " --script " + (dir_ / "script.json").string() +
                                " --report " + (dir_ / "report.json").string() + " >/dev/null 2>&1";
        // The result is a wait status, not an exit code, so it is unpacked below: a game killed by
        // a signal fails just as a non-zero exit does.
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // A missing file gives a null value and malformed JSON a discarded one instead of an
        // exception, so the exit check below can still print what was read.
        json report = in ? json::parse(in, nullptr, false) : json();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report.dump(2);
        return report;
    }
    // A key that was never saved reads as 0, so an expected 0 means either unset or stored as
    // zero.
    static int Pref(const json& report, const std::string& key) {
        return report["prefs"].contains(key) ? report["prefs"][key]["value"].get<int>() : 0;
    }
    static size_t Events(const json& report, const std::string& name) {
        size_t n = 0;
        for (const auto& e : report["analytics"]) n += e["event"] == name;
        return n;
    }
    fs::path dir_;
};

TEST_F(TutorialTest, EachStepLetsOnlyItsTargetBePressedAndTheLastRecordsIt) {
    // PinGate is the first step's target and RightButton the next one's. PinLava is tapped in both
    // steps and LeftButton in the first, where they must have no effect; pulling the lava pin
    // loses the level, so WinPopup would not appear.
    const json report = Play(R"([
        {"until": {"active": "TutorialHand"}, "timeout": 2},
        {"tap": "PinLava"}, {"wait": 0.3},
        {"inspect": "pin", "on": "PinLava"},
        {"tap": "LeftButton"}, {"wait": 0.2},
        {"tap": "PinGate"},
        {"until": {"active": "TutorialHandOnButton"}, "timeout": 1},
        {"inspect": "RectTransform", "on": "TutorialHandOnButton"},
        {"tap": "PinLava"}, {"wait": 0.3},
        {"inspect": "pin", "on": "PinLava"},
        {"hold": "RightButton", "seconds": 3.8},
        {"until": {"active": "WinPopup"}, "timeout": 3}])");
    // Inspections are reported in script order: 0 is the lava pin after its first tap, 1 the hand
    // on the button, 2 the lava pin after its second tap.
    const json& lavaPin = report["inspect"][0]["fields"];
    EXPECT_EQ(lavaPin["setMove"], false) << "the lava pin is not the step's target: " << lavaPin.dump();
    EXPECT_EQ(report["inspect"][2]["fields"], lavaPin) << "nor in the walking step";
    EXPECT_EQ(report["inspect"][1]["fields"]["anchoredPosition"], json::array({0.0, 30.0}));
    EXPECT_EQ(Pref(report, "checkToturial0"), 1);
}

TEST_F(TutorialTest, ACompletedTutorialNeverShowsAgain) {
    // The first run only has to win and so record the tutorial in the data folder; its report is
    // not needed, and Play checks the exit itself.
    Play(R"([{"wait": 2.0}, {"tap": "PinGate"}, {"wait": 0.6}, {"hold": "RightButton", "seconds": 3.8},
             {"until": {"active": "WinPopup"}, "timeout": 3}])");
    // Replayed, nothing waits for a hand: the first pin pulled is the lava's, and the level is lost.
    const json report =
        Play(R"([{"tap": "PinLava"}, {"until": {"active": "LosePopup"}, "timeout": 4}])", Start::Returning);
    EXPECT_EQ(Pref(report, "checkToturial0"), 1);
}

TEST_F(TutorialTest, SkippingFreesTheControlsWithoutRecordingAndItComesBack) {
    // Pulling the lava pin right after skipping and losing by it proves that the controls are
    // free, since the tutorial would have blocked that tap.
    json report = Play(R"([{"tap": "ButtonSkipToturial"}, {"tap": "PinLava"},
                           {"until": {"active": "LosePopup"}, "timeout": 4}])");
    EXPECT_EQ(Pref(report, "checkToturial0"), 0);
    // The return of the tutorial is tested only by the wait for TutorialHand, so the check relies
    // on a timed-out wait ending the game with a non-zero exit, which Play rejects.
    report = Play(R"([{"until": {"active": "TutorialHand"}, "timeout": 2}])", Start::AgainBeforeAWin);
    EXPECT_EQ(Events(report, "Tuto_Completed"), 0u);
}

}  // namespace
