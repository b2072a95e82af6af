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

// A player's first sessions, through the game binary and its scenes, with the
// recorded steps of the shipped levels: each run continues the same player.
class PopupFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-popupflow-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static json Steps(int level, const char* key) {
        std::ifstream in(fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(level) + ".json"));
        json doc = json::parse(in, nullptr, false);
        EXPECT_TRUE(doc.contains(key)) << level << " " << key;
        return doc.value(key, json::array());
    }
    static void Append(json& script, const json& steps) {
        for (const json& s : steps) script.push_back(s);
    }
    // Runs one session; the report, or null when the run failed.
    json Run(const json& script, const std::string& name) {
        const fs::path s = dir_ / (name + ".json"), r = dir_ / (name + "-report.json");
        std::ofstream(s) << script.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --size 270x480 --data-dir " +
                                (dir_ / "data").string() + " --script " + s.string() + " --report " +
                                r.string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(r);
        json report = json::parse(in, nullptr, false);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << name << "\n"
                                          << (report.is_discarded() ? "(no report)" : report.dump(1));
        return report.is_discarded() ? json() : report;
    }
    static int Pref(const json& report, const std::string& key) {
        if (!report.contains("prefs") || !report["prefs"].contains(key)) return -1;
        return report["prefs"][key]["value"].get<int>();
    }
    // Whether the run logged the analytics event, with the given string parameter when one is named.
    static bool Logged(const json& report, const std::string& event, const std::string& param = "",
                       const std::string& value = "") {
        for (const json& e : report.value("analytics", json::array())) {
            if (e.value("event", "") != event) continue;
            if (param.empty()) return true;
            for (const json& p : e.value("params", json::array()))
                if (p.value("name", "") == param && p.value("value", json()) == value) return true;
        }
        return false;
    }
    fs::path dir_;
};

TEST_F(PopupFlow, WinLoseBuyReplayAndQuitFromAFreshInstall) {
    // 1. Level 1 by its recorded solution, then on to the map from the win popup.
    json first = json::parse(R"([{"until": {"scene": 3}, "timeout": 20},
        {"until": {"active": "ConsentForm"}, "timeout": 5}, {"call": "ConsentFormOverlay.Accept"},
        {"until": {"active": "CanvasManager"}, "timeout": 5}, {"wait": 0.5},
        {"call": "CanvasManager.onplayGAME", "args": [0]}, {"wait": 1.6}])");
    Append(first, Steps(0, "solution"));
    Append(first, json::array({
                      {{"until", {{"active", "WinPopup"}}}, {"timeout", 20}},
                      {{"until", {{"active", "NextButton"}}}, {"timeout", 10}},
                      {{"tap", "NextButton"}},
                      {{"wait", 0.5}},
                      {{"quit", true}},
                  }));
    json r = Run(first, "win");
    ASSERT_FALSE(r.is_null());
    const int stars = Pref(r, "StarGetInlevel_0");
    EXPECT_GT(stars, 0) << "the recorded solution collects stars";
    EXPECT_EQ(Pref(r, "Wallet_Star"), stars);
    EXPECT_EQ(Pref(r, "Coin"), 150 * stars);
    for (int k = 0; k < stars; ++k) EXPECT_EQ(Pref(r, "start_L_0_" + std::to_string(k)), 1) << k;
    EXPECT_EQ(Pref(r, "Level"), 1);
    EXPECT_EQ(Pref(r, "Heath"), 5);
    EXPECT_TRUE(Logged(r, "checkpoint_01"));
    EXPECT_TRUE(Logged(r, "level_end", "success", "True"));
    const int coins = Pref(r, "Coin");

    // 2. Down to the last heart with enough coins, level 3 lost by its wrong order:
    //    five hearts bought on the no-hearts panel restart it, and it is won.
    json second = json::array({
        {{"until", {{"scene", 1}}}, {"timeout", 6}},
        {{"until", {{"active", "AdClose"}}}, {"timeout", 5}},
        {{"tap", "AdClose"}},
        {{"wait", 0.5}},
        {{"tap", "PlayButton"}},
        {{"until", {{"scene", 3}}}, {"timeout", 4}},
        {{"call", "CanvasManager.SetHeath"}, {"args", {-4}}},
        {{"call", "CanvasManager.SetCoin"}, {"args", {1000 - coins + 100}}},
        // Level 3 offered as its map node offers it, with no interstitial before it
        // and no rating prompt in place of its popup.
        {{"setPref", {{"key", "Interstitial_Each_Action"}, {"int", 0}}}},
        {{"setPref", {{"key", "Rate"}, {"int", 1}}}},
        {{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}},
        {{"call", "CanvasManager.PlayLevelInSelectMap"}, {"args", {2}}},
        {{"tap", "PlayLevel"}},
        {{"wait", 1.6}},
    });
    Append(second, Steps(2, "wrongOrder"));
    Append(second, json::array({
                       {{"until", {{"active", "LosePopup"}}}, {"timeout", 20}},
                       {{"until", {{"active", "BuyHearts"}}}, {"timeout", 3}},
                       {{"tap", "BuyHearts"}},
                       {{"until", {{"pref", {{"key", "Playing"}, {"equals", 1}}}}}, {"timeout", 3}},
                       {{"wait", 1.6}},
                   }));
    Append(second, Steps(2, "solution"));
    Append(second, json::array({
                       {{"until", {{"active", "WinPopup"}}}, {"timeout", 20}},
                       // From the third level on, the win shows an interstitial first.
                       {{"until", {{"active", "AdClose"}}}, {"timeout", 15}},
                       {{"tap", "AdClose"}},
                       {{"until", {{"active", "NextButton"}}}, {"timeout", 10}},
                       {{"tap", "NextButton"}},
                       {{"wait", 0.5}},
                       {{"quit", true}},
                   }));
    r = Run(second, "lose");
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(Pref(r, "Heath"), 5) << "the death took the last heart, the purchase gave five";
    EXPECT_EQ(Pref(r, "Coin"), 100 + 150 * Pref(r, "StarGetInlevel_2"));
    EXPECT_EQ(Pref(r, "WinLevel2"), 1);
    EXPECT_TRUE(Logged(r, "level_end", "success", "False"));
    EXPECT_TRUE(Logged(r, "Game_Over"));
    EXPECT_TRUE(Logged(r, "checkpoint_03"));

    // 3. Pause, leave through the confirm dialog, and the app is killed on the map.
    json third = json::array({
        {{"until", {{"scene", 1}}}, {"timeout", 6}},
        {{"until", {{"active", "AdClose"}}}, {"timeout", 5}},
        {{"tap", "AdClose"}},
        {{"wait", 0.5}},
        {{"tap", "PlayButton"}},
        {{"until", {{"scene", 3}}}, {"timeout", 4}},
        {{"setPref", {{"key", "Interstitial_Each_Action"}, {"int", 0}}}},
        {{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}},
        {{"tap", "PlayLevel"}},
        {{"wait", 1.6}},
        {{"tap", "PauseButton"}},
        {{"until", {{"active", "QuitButton"}}}, {"timeout", 1}},
        {{"tap", "QuitButton"}},
        {{"until", {{"active", "LeaveButton"}}}, {"timeout", 1}},
        {{"tap", "LeaveButton"}},
        {{"wait", 0.5}},
        {{"kill", true}},
    });
    r = Run(third, "quit");
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(Pref(r, "Heath"), 4);
    EXPECT_EQ(Pref(r, "Playing"), 0);

    // 4. The next start charges nothing more for that quit.
    r = Run(json::array({{{"frames", 5}}, {{"quit", true}}}), "restart");
    ASSERT_FALSE(r.is_null());
    EXPECT_EQ(Pref(r, "Heath"), 4) << "one heart in all";
}

}  // namespace
