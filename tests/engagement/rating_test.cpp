/*
 * Plays the rating prompt from end to end in a headless child process. Play writes the script,
 * runs the game and returns its report, which Logged and Pref then search. The data folder lasts
 * for the whole test, so a second Play is the same player coming back with the preferences saved
 * by the first.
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

// The rating prompt as the map scene carries it, played through the real game.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name give parallel tests separate data folders, so none reads
        // another's preferences.
        dir_ = fs::temp_directory_path() / ("quillo-rating-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The map offers a level (index) as a node tap does, then the steps run.
    json Play(int level, const std::string& steps) {
        json script = json::parse(steps);
        json offer = json::object();
        offer["call"] = "CanvasManager.PlayLevelInSelectMap";
        offer["args"] = json::array({level});
        // Both insertions go to the front, so the later one runs first: wait a second, offer the
        // level, then the caller's steps.
        script.insert(script.begin(), offer);
        script.insert(script.begin(), json::object({{"wait", 1.0}}));
        std::ofstream(dir_ / "script.json") << script.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --seed 1 --scene 3 --data-dir " +
                                (dir_ / "data").string() + " --script " + (dir_ / "script.json").string() +
                                " --report " + (dir_ / "report.json").string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // Without exceptions a broken report becomes a discarded value and a missing one null, so
        // the exit check below is still reached.
        json report = in ? json::parse(in, nullptr, false) : json();
        // The success of the run is checked here, so a caller that only needs its steps to pass
        // may ignore the result.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report.dump(2);
        return report;
    }
    static bool Logged(const json& report, const std::string& part) {
        for (const auto& l : report["log"])
            if (l.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    // A key that was never written reads as 0, the same as a stored 0. Asking contains first
    // matters, because indexing a const object with a missing key is undefined.
    static int Pref(const json& report, const char* key) {
        return report["prefs"].contains(key) ? report["prefs"][key]["value"].get<int>() : 0;
    }
    fs::path dir_;
};

TEST_F(RatingTest, TheFifthStarAsksForTheReviewAtOnceAndNeverAgain) {
    // Index 2 is a level that brings up the prompt, while index 3 goes straight to the start. The
    // fifth star needs no tap on submit: the level start must follow by itself.
    json report = Play(2, R"([{"until": {"active": "Rate"}, "timeout": 1}, {"tap": "RateStar5"},
                              {"until": {"active": "PopupPlayLevel"}, "timeout": 1}, {"wait": 0.2}])");
    EXPECT_EQ(Pref(report, "Rate"), 1);
    EXPECT_TRUE(Logged(report, "review: flow 1 launched"));
    // The same data folder now holds Rate = 1, so the level start has to appear with no prompt
    // before it.
    report = Play(2, R"([{"until": {"active": "PopupPlayLevel"}, "timeout": 1}, {"wait": 0.2}])");
    EXPECT_FALSE(Logged(report, "review: flow")) << "asked once only";
    EXPECT_FALSE(Logged(report, "PanelRateUs"));
}

TEST_F(RatingTest, FewerStarsThankAndAskAgainNextTime) {
    // The third star needs a submit, then the thanks have to be closed before the level start
    // comes up.
    json report =
        Play(2, R"([{"until": {"active": "Rate"}, "timeout": 1}, {"tap": "RateStar3"}, {"tap": "RateSubmit"},
                              {"until": {"active": "RateThanks"}, "timeout": 1}, {"tap": "RateClose"},
                              {"until": {"active": "PopupPlayLevel"}, "timeout": 1}])");
    EXPECT_EQ(Pref(report, "Rate"), 0);
    EXPECT_FALSE(Logged(report, "review: flow"));
    Play(2, R"([{"until": {"active": "Rate"}, "timeout": 1}])");  // still 0: the prompt comes back
}

TEST_F(RatingTest, OtherLevelsGoStraightToTheLevelStart) {
    const json report = Play(3, R"([{"until": {"active": "PopupPlayLevel"}, "timeout": 1}])");
    EXPECT_EQ(Pref(report, "Rate"), 0);
}

}  // namespace
