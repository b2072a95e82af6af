// Every shipped level's solution replayed headless, as the level tests, the
// level tool and a solver do: game seconds played per wall second on one core
// (aim: 300 times real time or more), then the wall time for all levels on two
// cores (two processes, half the levels each).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/time/time.hpp"
#include "levels/level_replay.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> Levels() {
    std::vector<std::string> out;
    for (int n = 0;; ++n) {
        const fs::path f = fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(n) + ".json");
        if (!fs::exists(f)) break;
        out.push_back(f.string());
    }
    return out;
}

// Plays every `stride`-th level from `first`; the game seconds played (start-up and spawn included).
double Play(const std::vector<std::string>& levels, size_t first, size_t stride, int& wins) {
    double game = 0;
    for (size_t i = first; i < levels.size(); i += stride) {
        nlohmann::json actions;
        std::string err;
        if (!quillo::LevelReplay::ReadActions(levels[i], "solution", actions, err)) continue;
        const quillo::ReplayResult r = quillo::LevelReplay::Run(levels[i], actions);
        wins += r.won;
        game += qe::Time::unscaledTime();
    }
    return game;
}

}  // namespace

int main() {
    qe::SetLogEcho(false);
    const std::vector<std::string> levels = Levels();
    int wins = 0;
    const auto t0 = Clock::now();
    const double game = Play(levels, 0, 1, wins);
    const double oneCore = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf(
        "%zu levels, %d won: %.1f game s in %.3f wall s on one core = %.0fx real time (aim >= 300x: %.2f of "
        "it)\n",
        levels.size(), wins, game, oneCore, game / oneCore, game / oneCore / 300.0);
    std::fflush(stdout);

    const auto t1 = Clock::now();
    std::vector<pid_t> kids;
    for (size_t half = 0; half < 2; ++half) {
        const pid_t pid = fork();
        if (pid == 0) {
            int w = 0;
            Play(levels, half, 2, w);
            std::_Exit(0);
        }
        if (pid > 0) kids.push_back(pid);
    }
    for (pid_t pid : kids) waitpid(pid, nullptr, 0);
    const double twoCores = std::chrono::duration<double>(Clock::now() - t1).count();
    std::printf("all levels on two cores: %.3f wall s (%.2f of the one-core time)\n", twoCores,
                twoCores / oneCore);
    return 0;
}
