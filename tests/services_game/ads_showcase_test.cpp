/*
 * Runs the game as a child process inside a fresh temporary directory, then judges the run only by
 * what it leaves there: the exit status, the JSON report and the screenshots. The scene, script
 * and settings come from the source tree, while every output path is relative and so lands in the
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The real game binary plays the showcase scene: an interstitial closed by
// its button, then a rewarded video watched to the end, with screenshots.
TEST(AdsShowcase, HeadlessRunShowsBothOverlaysAndGrantsTheReward) {
    // mkdtemp overwrites the six X characters in place, so the string must be mutable and dir may
    // be read from it only afterwards.
    std::string templ = (std::filesystem::temp_directory_path() / "quillo_ads_show_XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::filesystem::path dir = templ;
    // From the source tree, not __FILE__: a compiler cache may make that relative.
    const std::filesystem::path here =
        std::filesystem::path(QUILLO_ASSETS_DIR).parent_path() / "tests" / "services_game" / "showcase";
    const std::string cmd = "cd " + dir.string() + " && " + QUILLO_BINARY +
                            " --headless --seed 1 --clock 2024-03-01T10:00:00 --data-dir data --scene " +
                            (here / "ads_scene.json").string() + " --script " +
                            (here / "ads_script.json").string() + " --settings " +
                            (here / "ads_settings.json").string() + " --report report.json > run.log 2>&1";
    // A non-zero exit stops here, before the report is parsed, and puts the captured run.log into
    // the failure message.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "run.log").rdbuf();
    auto report = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    EXPECT_FALSE(report.contains("error"));
    std::vector<std::string> events;
    for (const auto& e : report["analytics"]) events.push_back(e["event"]);
    auto has = [&](const char* name) {
        return std::find(events.begin(), events.end(), name) != events.end();
    };
    for (const char* name :
         {"open_app", "af_inters_displayed", "Interstitial_1", "paid_ad_impression_interstitial",
          "af_rewarded_displayed", "af_rewarded_ad_completed", "Rewarded_1", "paid_ad_impression_video"})
        EXPECT_TRUE(has(name)) << name;
    bool rewarded = false;
    // Each entry is searched as serialised text, so the check does not depend on which field holds
    // the message.
    for (const auto& l : report["log"])
        rewarded = rewarded || l.dump().find("API: reward granted") != std::string::npos;
    EXPECT_TRUE(rewarded);
    for (const char* shot : {"interstitial.png", "interstitial_closable.png", "rewarded.png"})
        EXPECT_GT(std::filesystem::file_size(dir / shot), 1000u) << shot;
    // Not reached when an ASSERT above fails, so that run's directory stays for inspection.
    std::filesystem::remove_all(dir);
}

}  // namespace
