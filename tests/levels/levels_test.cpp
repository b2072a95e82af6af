#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "levels/level_contract.hpp"
#include "levels/level_replay.hpp"
#include "levels/level_solver.hpp"
#include "levels/process_pool.hpp"
#include "platform/core/log.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every shipped level is played through the real game: its recorded solution
// must reach the win popup and its recorded wrong order the lose popup, so a
// change to physics, prefabs or the level itself that breaks a puzzle shows here.
struct LevelRun {
    int level;
    const char* steps;  // "solution" or "wrongOrder"
    const char* popup;  // what the steps must end on
};

void PrintTo(const LevelRun& r, std::ostream* os) {
    *os << "level " << r.level << " " << r.steps;
}

// Every assets/levels/<n>.json, in number order.
std::vector<int> ShippedLevels() {
    std::vector<int> found;
    for (const auto& e : fs::directory_iterator(fs::path(QUILLO_ASSETS_DIR) / "levels")) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".json" || stem.empty() || stem.size() > 4 ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        found.push_back(std::stoi(stem));
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string LevelFile(int n) {
    return (fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(n) + ".json")).string();
}

std::vector<LevelRun> Runs() {
    std::vector<LevelRun> runs;
    for (int n : ShippedLevels()) {
        runs.push_back({n, "solution", "WinPopup"});
        runs.push_back({n, "wrongOrder", "LosePopup"});
    }
    return runs;
}

class LevelPlay : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LevelPlay, RecordedStepsEndOnTheirPopup) {
    const LevelRun& run = GetParam();
    const fs::path file = fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(run.level) + ".json");
    std::ifstream in(file);
    json level = json::parse(in, nullptr, false);
    ASSERT_FALSE(level.is_discarded()) << file;
    ASSERT_TRUE(level.contains(run.steps) && level[run.steps].is_array() && !level[run.steps].empty())
        << file << " records no " << run.steps;

    json script = json::array({
        // The game starts as a new player's does: the boot, the consent form,
        // then level 0; the level under test is then chosen the way the map does it.
        {{"until", {{"scene", 3}}}, {"timeout", 20}},
        {{"until", {{"active", "ConsentForm"}}}, {"timeout", 5}},
        {{"call", "ConsentFormOverlay.Accept"}},
        {{"until", {{"active", "CanvasManager"}}}, {"timeout", 5}},
        {{"wait", 0.5}},
        {{"call", "CanvasManager.onplayGAME"}, {"args", {run.level}}},
        {{"wait", 1.6}},
    });
    for (const json& step : level[run.steps]) script.push_back(step);
    script.push_back({{"until", {{"active", run.popup}}}, {"timeout", 20}});

    const fs::path dir = fs::temp_directory_path() / ("quillo-level" + std::to_string(run.level) + run.steps +
                                                      "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << script.dump();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --script " + (dir / "script.json").string() + " --report " +
                            (dir / "report.json").string() + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream rin(dir / "report.json");
    json report = json::parse(rin, nullptr, false);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "level " << run.level << " " << run.steps << " did not reach " << run.popup << "\n"
        << (report.is_discarded() ? std::string("(no report)") : report.dump(2));
    // A missing picture or sound, a broken reference: played levels log no errors.
    if (!report.is_discarded() && report.contains("log")) {
        for (const json& line : report["log"]) {
            EXPECT_NE(line.get<std::string>().rfind("[error]", 0), 0u) << line.get<std::string>();
        }
    }
}

// The level tool, which designers use while building a level, must judge the
// recorded steps exactly as the game plays them.
TEST_P(LevelPlay, TheLevelToolReplaysThemToTheSameOutcome) {
    const LevelRun& run = GetParam();
    const std::string file =
        (fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(run.level) + ".json")).string();
    json actions;
    std::string err;
    ASSERT_TRUE(quillo::LevelReplay::ReadActions(file, run.steps, actions, err)) << err;
    qe::SetLogEcho(false);
    const quillo::ReplayResult r = quillo::LevelReplay::Run(file, actions);
    qe::SetLogEcho(true);
    EXPECT_EQ(r.error, "");
    const bool win = std::string(run.popup) == "WinPopup";
    EXPECT_EQ(r.won, win);
    EXPECT_EQ(r.lost, !win);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlay, ::testing::ValuesIn(Runs()), [](const auto& info) {
    return "Level" + std::to_string(info.param.level) +
           (info.param.steps[0] == 's' ? "Solution" : "WrongOrder");
});

// Each level on its own: the contract (with the screen rules) and the solver's checks on the recorded plays
// (doing nothing for 30 s must not win, the solution must win also with every wait 20 % longer, the wrong
// order must lose), the level's replays side by side in processes of their own.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, MeetsTheContractAndTheScreenRules) {
    EXPECT_EQ(quillo::LevelContract::CheckFile(LevelFile(GetParam())), std::vector<std::string>{});
}

TEST_P(ShippedLevel, PassesTheSolversChecks) {
    quillo::SolveOptions o;
    o.search = false;
    o.workers = std::min(4, quillo::ProcessPool::Cores());
    const std::vector<quillo::LevelReport> reports = quillo::LevelSolver::Solve({LevelFile(GetParam())}, o);
    ASSERT_EQ(reports.size(), 1u);
    const quillo::LevelReport& r = reports[0];
    EXPECT_EQ(r.failures, std::vector<std::string>{}) << quillo::LevelSolver::Format(r);
    EXPECT_TRUE(r.solution.won && r.stretched.won && !r.idle.won && r.hasWrongOrder && r.wrongOrder.lost)
        << quillo::LevelSolver::Format(r);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The table is over the files found: an empty table would pass silently.
TEST(LevelPlay, AtLeastTheFirstLevelShips) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 0);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i], int(i)) << "levels are numbered without gaps";
}

}  // namespace
