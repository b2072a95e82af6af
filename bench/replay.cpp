// Every shipped level's solution replayed headless, as the level tests, the
// level tool and a solver do: game seconds played per second on one core
// (aim: 300 times real time or more), then the wall time for all levels on two
// cores (two processes, half the levels each). The machine is shared: the
// one-core figure is this process's CPU time (wall time beside it), and the
// load average is printed with it. Each replay starts the game as a player's
// first start does (boot, map, the level); the time up to the first action
// and the frames from it are shown apart.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/time/time.hpp"
#include "levels/level_replay.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one.empty() ? "unknown" : one + " (1 min), " + five + " (5 min)";
}

std::vector<std::string> Levels() {
    std::vector<std::string> out;
    for (int n = 0;; ++n) {
        const fs::path f = fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(n) + ".json");
        if (!fs::exists(f)) break;
        out.push_back(f.string());
    }
    return out;
}

struct Totals {
    int played = 0, wins = 0;
    double game = 0;        // game seconds, start-up and spawn included
    double actionGame = 0;  // game seconds from the first action
    double cpu = 0, wall = 0;
    double actionCpu = 0;  // CPU seconds of the frames from the first action
};

// Plays every `stride`-th level from `first`.
Totals Play(const std::vector<std::string>& levels, size_t first, size_t stride) {
    Totals t;
    for (size_t i = first; i < levels.size(); i += stride) {
        nlohmann::json actions;
        std::string err;
        if (!quillo::LevelReplay::ReadActions(levels[i], "solution", actions, err)) continue;
        quillo::ReplayOptions o;
        double firstCpu = -1, lastCpu = 0;
        o.afterFrame = [&] {
            lastCpu = CpuSeconds();
            if (firstCpu < 0) firstCpu = lastCpu;
        };
        const double c0 = CpuSeconds(), w0 = WallSeconds();
        const quillo::ReplayResult r = quillo::LevelReplay::Run(levels[i], actions, o);
        t.cpu += CpuSeconds() - c0;
        t.wall += WallSeconds() - w0;
        if (firstCpu >= 0) t.actionCpu += lastCpu - firstCpu;
        ++t.played;
        t.wins += r.won;
        t.game += qe::Time::unscaledTime();
        t.actionGame += r.seconds;
    }
    return t;
}

}  // namespace

int main() {
    qe::SetLogEcho(false);
    const std::vector<std::string> levels = Levels();
    std::printf("load average before: %s on %ld cores\n", LoadAverage().c_str(),
                sysconf(_SC_NPROCESSORS_ONLN));
    const Totals t = Play(levels, 0, 1);
    std::printf(
        "%d levels, %d won: %.1f game s in %.3f CPU s (%.3f wall s) on one core = %.0fx real time "
        "(aim >= 300x: %.2f of it; %.0fx by the wall clock)\n",
        t.played, t.wins, t.game, t.cpu, t.wall, t.game / t.cpu, t.game / t.cpu / 300.0, t.game / t.wall);
    std::printf(
        "  of it: start-up to the first action %.1f game s in %.3f CPU s = %.0fx; the actions' frames "
        "%.1f game s in %.3f CPU s = %.0fx\n",
        t.game - t.actionGame, t.cpu - t.actionCpu, (t.game - t.actionGame) / (t.cpu - t.actionCpu),
        t.actionGame, t.actionCpu, t.actionGame / t.actionCpu);
    std::fflush(stdout);

    const auto t1 = Clock::now();
    std::vector<pid_t> kids;
    for (size_t half = 0; half < 2; ++half) {
        const pid_t pid = fork();
        if (pid == 0) {
            Play(levels, half, 2);
            std::_Exit(0);
        }
        if (pid > 0) kids.push_back(pid);
    }
    for (pid_t pid : kids) waitpid(pid, nullptr, 0);
    const double twoCores = std::chrono::duration<double>(Clock::now() - t1).count();
    std::printf("all levels on two cores: %.3f wall s (%.2f of the one-core wall time)\n", twoCores,
                twoCores / t.wall);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
