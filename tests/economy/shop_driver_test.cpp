/*
 * Plays whole sessions of the game in a separate process. Run writes the steps to a script, starts
 * the binary through the shell with a fixed seed and clock, waits for it to end and returns the
 * JSON report it wrote. Within a test the first run seeds the prefs and ends with a kill step, and
 * the later runs pick those values up from the data folder. The checks then read the final prefs,
 * the inspected components and the analytics from the report.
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

// The game binary on a copy of the assets, one player's data folder kept
// across runs, as a player who closes and reopens the app.
class ShopDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("quillo-shop-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        fs::copy(QUILLO_ASSETS_DIR, dir_ / "assets", fs::copy_options::recursive);
        // The purchase test walks back to scene 1, so a stand-alone home scene is copied in when
        // the assets have none. An existing one is left as it is.
        if (!fs::exists(dir_ / "assets" / "scenes" / "1.json"))
            fs::copy_file(fs::path(QUILLO_FIXTURES_DIR) / "economy" / "home_scene.json",
                          dir_ / "assets" / "scenes" / "1.json");
    }
    void TearDown() override { fs::remove_all(dir_); }

    json Run(int scene, const json& steps, const std::string& clock = "2026-05-01T12:00:00") {
        std::ofstream(dir_ / "script.json") << steps.dump();
        // Removed first, so that a run which ends without writing a report yields nothing instead
        // of the previous run's results.
        fs::remove(dir_ / "report.json");
        const std::string cmd = "QUILLO_ASSETS=" + (dir_ / "assets").string() + " " + QUILLO_BINARY +
                                " --headless --seed 1 --clock " + clock + " --scene " +
                                std::to_string(scene) + " --settings " + QUILLO_FIXTURES_DIR +
                                "/economy/quick_ads.json --data-dir " + (dir_ / "data").string() +
                                " --script " + (dir_ / "script.json").string() + " --report " +
                                (dir_ / "report.json").string() + " 2>" + (dir_ / "stderr.txt").string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // With exceptions turned off, malformed text gives a discarded value, and a missing file
        // gives null; the checks below then report the failure.
        json r = in ? json::parse(in, nullptr, false) : json();
        // The exit code only means something for a process that exited by itself, hence the order
        // of the two tests. Seeding runs that end in a kill step must return 0 as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << r.dump(1).substr(0, 4000);
        EXPECT_FALSE(r.contains("error")) << r["error"];
        return r;
    }
    // The report is const here, and operator[] on a const object requires the key to exist, so
    // presence is tested first. A pref that was not stored comes back as null, which equals none
    // of the expected numbers.
    static json Pref(const json& r, const std::string& key) {
        return r["prefs"].contains(key) ? r["prefs"][key]["value"] : json();
    }
    fs::path dir_;
};

TEST_F(ShopDriver, FiveHeartsForTwoHundredCoinsRefusedWithOneHundredFiftyThenBought) {
    // The heart timer starts at 900 seconds, far longer than the scripted steps take, so no heart
    // arrives from it and the counts below change through purchases alone.
    Run(2, json::parse(R"([{"setPref": {"key": "Coin", "int": 150}}, {"setPref": {"key": "Heath", "int": 2}},
                           {"setPref": {"key": "TimeHeath", "float": 900}}, {"setPref": {"key": "SceneBack", "int": 1}},
                           {"kill": true}])"));
    json refused = Run(2, json::parse(R"([
        {"frames": 2},
        {"tap": "HeartBuy0"},
        {"until": {"active": "FailPopup"}, "timeout": 1},
        {"tap": "FailOk"}, {"frames": 2}, {"quit": true}])"));
    EXPECT_EQ(Pref(refused, "Coin"), 150);
    EXPECT_EQ(Pref(refused, "Heath"), 2);

    // Only the coins are topped up. The 2 hearts are still in the data folder from the refused
    // run, so the purchase ends at 2 + 5 = 7 hearts and 200 - 200 = 0 coins.
    Run(2, json::parse(R"([{"setPref": {"key": "Coin", "int": 200}}, {"kill": true}])"));
    json bought = Run(2, json::parse(R"([
        {"frames": 2},
        {"tap": "HeartBuy0"},
        {"until": {"active": "RewardPopup"}, "timeout": 1},
        {"until": {"pref": {"key": "Coin", "equals": 0}}, "timeout": 1},
        {"until": {"pref": {"key": "Heath", "equals": 7}}, "timeout": 1},
        {"tap": "RewardOk"},
        {"tap": "BackButton"},
        {"until": {"scene": 1}, "timeout": 2}])"));
    EXPECT_EQ(bought["scene"], 1);
    EXPECT_EQ(Pref(bought, "SceneBack"), 1);
    EXPECT_EQ(Pref(bought, "Coin"), 0);
    EXPECT_EQ(Pref(bought, "Heath"), 7);
}

TEST_F(ShopDriver, SkinBoughtForStarsIsWornByTheHeroInALevel) {
    // The map's shop entry asks for the skins tab and the way back to the map.
    Run(3, json::parse(
               R"([{"setPref": {"key": "Wallet_Star", "int": 20}}, {"setPref": {"key": "Heath", "int": 5}},
                           {"setPref": {"key": "IndextabShop", "int": 3}}, {"setPref": {"key": "SceneBack", "int": 3}},
                           {"kill": true}])"));
    // Skin_0 is the skin character 0 wears and Skin_0_1 tells whether it owns skin 1. Buying sets
    // both, so the level has to show the new skin without a separate step to put it on.
    json r = Run(2, json::parse(R"([
        {"until": {"active": "SkinsPage"}, "timeout": 1},
        {"tap": "SkinStar0"},
        {"until": {"pref": {"key": "Skin_0", "equals": 1}}, "timeout": 1},
        {"tap": "RewardOk"},
        {"tap": "BackButton"},
        {"until": {"scene": 3}, "timeout": 2},
        {"until": {"active": "Level"}, "timeout": 3},
        {"frames": 2},
        {"inspect": "PlayerController"},
        {"inspect": "Image", "on": "Portrait"}])"));
    EXPECT_EQ(Pref(r, "Skin_0_1"), 1);
    EXPECT_EQ(Pref(r, "Wallet_Star"), 5) << "skin 1 costs 15 stars";
    // Entries come in the order of the inspect steps, and both must exist before they are indexed
    // below.
    ASSERT_EQ(r["inspect"].size(), 2u);
    EXPECT_EQ(r["inspect"][0]["fields"]["skinShown"], "Skin1");
    EXPECT_EQ(r["inspect"][1]["fields"]["sprite"], "quillo_portrait_1");
}

TEST_F(ShopDriver, VideoLoanEndsADayLaterAcrossARestart) {
    Run(3,
        json::parse(R"([{"setPref": {"key": "Heath", "int": 5}}, {"setPref": {"key": "LevelHere", "int": 1}},
                           {"setPref": {"key": "SceneBack", "int": 3}},
                           {"setPref": {"key": "Interstitial_Each_Action", "int": 0}}, {"kill": true}])"));
    // Through the shop (which brings the ads services when started on its own) back to the map.
    json lent = Run(2, json::parse(R"([
        {"tap": "BackButton"},
        {"until": {"scene": 3}, "timeout": 2},
        {"tap": "SkinsButton"},
        {"until": {"active": "SkinInMap"}, "timeout": 1},
        {"wait": 1},
        {"tap": "Watch0"},
        {"wait": 1.5},
        {"tap": "AdClose"},
        {"until": {"pref": {"key": "SkinAdsR0", "equals": 2}}, "timeout": 2},
        {"frames": 2},
        {"inspect": "Text", "on": "LoanTime0"},
        {"quit": true}])"));
    // A loan shows in several keys at once: Skin_0 says skin 2 is worn, Skin_0_2 that it counts as
    // owned, and SkinAdsR0, awaited in the script, that it is only lent.
    EXPECT_EQ(Pref(lent, "Skin_0"), 2);
    EXPECT_EQ(Pref(lent, "Skin_0_2"), 1);
    ASSERT_EQ(lent["inspect"].size(), 1u);
    // The loan lasts 86400 seconds. Once a few frames have passed slightly less is left, and
    // cutting off the rest gives 23 hours and 59 minutes.
    EXPECT_EQ(lent["inspect"][0]["fields"]["text"], "23:59 h");
    int opened = 0;
    // Entries without an event name fall back to an empty string and are not counted.
    for (const json& e : lent["analytics"]) opened += e.value("event", "") == "Use_Clothes" ? 1 : 0;
    EXPECT_EQ(opened, 1) << "opening the skin screen is reported once";

    // This run's clock starts a minute after the first one's and the sleep step adds 86400
    // seconds, so more than the loan's full day has gone by before the level opens.
    json later = Run(3, json::parse(R"([
        {"sleep": 86400},
        {"wait": 0.5},
        {"tap": "Node0"},
        {"until": {"active": "PlayLevel"}, "timeout": 5},
        {"tap": "PlayLevel"},
        {"until": {"active": "Level"}, "timeout": 3},
        {"frames": 2},
        {"inspect": "PlayerController"}])"),
                     "2026-05-01T12:01:00");
    ASSERT_EQ(later["inspect"].size(), 1u);
    EXPECT_EQ(later["inspect"][0]["fields"]["skinShown"], "Skin0");
    // The three zeros differ in meaning: skin 0 is worn, skin 2 is no longer owned, and no skin is
    // lent.
    EXPECT_EQ(Pref(later, "Skin_0"), 0);
    EXPECT_EQ(Pref(later, "Skin_0_2"), 0);
    EXPECT_EQ(Pref(later, "SkinAdsR0"), 0);
}

}  // namespace
