// The engine's own CPU work per frame for every shipped level, its solution
// played headless: update, physics and building the world's draw list, the
// rasterising left out. The reference is a phone's share of a 60 Hz frame:
// 16.7 ms divided by 5, a phone core taken as five times slower than this
// machine. Every level's mean should stay below 1.0 of it and its worst frame
// below 2.0. Frames are timed in this thread's CPU time: the machine is
// shared, and a frame preempted by another process says nothing of the game.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/render/render_system.hpp"
#include "levels/level_replay.hpp"

namespace fs = std::filesystem;

namespace {
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one.empty() ? "unknown" : one + " (1 min), " + five + " (5 min)";
}
}  // namespace

int main() {
    constexpr double kBudgetMs = 16.7 / 5;
    qe::SetLogEcho(false);
    std::printf("engine work per frame against a phone's share of a frame (%.2f ms)\n", kBudgetMs);
    std::printf("%6s %8s %10s %10s %10s %10s\n", "level", "frames", "mean ms", "x budget", "worst ms",
                "x budget");
    bool ok = true;
    for (int n = 0;; ++n) {
        const fs::path file = fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(n) + ".json");
        if (!fs::exists(file)) break;
        nlohmann::json actions;
        std::string err;
        if (!quillo::LevelReplay::ReadActions(file.string(), "solution", actions, err)) {
            std::printf("%6d %s\n", n, err.c_str());
            ok = false;
            continue;
        }
        std::vector<double> frames;
        double last = -1;
        quillo::ReplayOptions options;
        options.afterFrame = [&] {
            // The world's draw list as a frame builds it before rasterising;
            // the pictures decoded up front, as a window's start does.
            if (qe::RenderSystem* rs = qe::RenderSystem::Instance()) {
                if (frames.empty() && last < 0) {
                    rs->textures().PreloadPages(size_t(1) << 30);
                    rs->textures().FinishPreload();
                }
                rs->BuildWorldDrawList();
            }
            const double now = ThreadMs();
            if (last >= 0) frames.push_back(now - last);
            last = ThreadMs();
        };
        const quillo::ReplayResult r = quillo::LevelReplay::Run(file.string(), actions, options);
        if (frames.size() > 3) frames.erase(frames.begin(), frames.begin() + 3);  // first pictures decode
        double sum = 0, worst = 0;
        for (double f : frames) {
            sum += f;
            worst = std::max(worst, f);
        }
        const double mean = frames.empty() ? 0 : sum / double(frames.size());
        const bool fine = r.won && mean < kBudgetMs && worst < 2 * kBudgetMs;
        ok = ok && fine;
        std::printf("%6d %8zu %10.3f %10.2f %10.3f %10.2f %s\n", n, frames.size(), mean, mean / kBudgetMs,
                    worst, worst / kBudgetMs, r.won ? (fine ? "" : "over") : "did not win");
    }
    std::printf("%s (load average %s)\n", ok ? "every level within budget" : "some level over budget",
                LoadAverage().c_str());
    return 0;
}
