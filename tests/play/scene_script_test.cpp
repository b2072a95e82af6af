/*
 * Drives the built game binary as a separate process: it copies the assets into a temporary
 * folder, writes a JSON script of calls and waits, runs the binary headless, and checks the JSON
 * report it leaves behind. The script starts a level, takes the win path and moves to the next
 * level, so the checks cover both the scene's fields and the prefs it leaves. The folder is laid
 * out completely before the run and removed before the first check.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The real map-and-gameplay scene, driven through the game binary, with the
// fixture levels standing in for level templates.
TEST(SceneScript, HubSpawnsRestartsRemovesAndAdvancesInTheRealScene) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path dir = fs::temp_directory_path() / ("quillo-scene3-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "levels");
    fs::copy_file(fs::path(QUILLO_ASSETS_DIR) / "settings.json", dir / "assets" / "settings.json");
    fs::copy_file(fs::path(QUILLO_ASSETS_DIR) / "scenes" / "3.json", dir / "assets" / "scenes" / "3.json");
    for (const char* sub : {"prefabs", "skeletons", "audio", "fonts"})
        fs::copy(fs::path(QUILLO_ASSETS_DIR) / sub, dir / "assets" / sub, fs::copy_options::recursive);
    for (const char* n : {"0.json", "1.json"})
        fs::copy_file(fs::path(QUILLO_FIXTURES_DIR) / "play" / "levels" / n, dir / "assets" / "levels" / n);

    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the binary starts.
    std::ofstream(dir / "script.json") << R"([
        {"setPref": {"key": "Heath", "int": 5}},
        {"until": {"active": "Level"}, "timeout": 1},
        {"inspect": "CanvasManager"},
        {"call": "CanvasManager.playLevel"},
        {"wait": 0.5},
        {"until": {"active": "Level"}, "timeout": 1},
        {"call": "CanvasManager.getlevelForWin"},
        {"call": "CanvasManager.nextlevelInWin"},
        {"frames": 2},
        {"inspect": "CanvasManager"}
    ])";
    std::string cmd = "QUILLO_ASSETS=" + (dir / "assets").string() + " " + QUILLO_BINARY +
                      " --headless --scene 3 --data-dir " + (dir / "data").string() + " --script " +
                      (dir / "script.json").string() + " --report " + (dir / "report.json").string() + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "report.json");
    // With exceptions turned off, a missing or broken report becomes a discarded value, and the
    // exit code check below still gets to speak.
    json r = json::parse(in, nullptr, false);
    fs::remove_all(dir);
    ASSERT_EQ(WEXITSTATUS(status), 0) << r.dump(2);
    // One entry for each inspect step, in script order: index 0 is taken while the level runs,
    // index 1 after the move to the next.
    ASSERT_EQ(r["inspect"].size(), 2u);
    const json& playing = r["inspect"][0]["fields"];
    EXPECT_EQ(playing["OldLevel"], "Level");
    EXPECT_EQ(playing["indexlevel"], 0);
    const json& after = r["inspect"][1]["fields"];
    EXPECT_TRUE(after["OldLevel"].is_null()) << "the level is gone";
    EXPECT_EQ(after["indexlevel"], 1);
    EXPECT_EQ(r["prefs"]["Level"]["value"], 1);
    EXPECT_EQ(r["prefs"]["Win_Lv_0"]["value"], 1);
    EXPECT_EQ(r["prefs"]["LevelHere"]["value"], 1);
    EXPECT_EQ(r["prefs"]["Playing"]["value"], 1) << "only a win, a death or quitting clears it";
    EXPECT_EQ(r["prefs"]["StarGetInLevel"]["value"], 0);
}

}  // namespace
