// The engine's own CPU work per frame for every shipped level, its solution
// played headless: update, physics and building the world's draw list, the
// rasterising left out. The reference is a phone's share of a 60 Hz frame:
// 16.7 ms divided by 5, a phone core taken as five times slower than this
// machine. Every level's mean should stay below 1.0 of it and its worst frame
// below 2.0.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/render/render_system.hpp"
#include "levels/level_replay.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
        Clock::time_point last{};
        quillo::ReplayOptions options;
        options.afterFrame = [&] {
            // The world's draw list as a frame builds it before rasterising;
            // the pictures decoded up front, as a window's start does.
            if (qe::RenderSystem* rs = qe::RenderSystem::Instance()) {
                if (frames.empty() && last == Clock::time_point{}) {
                    rs->textures().PreloadPages(size_t(1) << 30);
                    rs->textures().FinishPreload();
                }
                rs->BuildWorldDrawList();
            }
            const Clock::time_point now = Clock::now();
            if (last != Clock::time_point{})
                frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = Clock::now();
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
    std::printf("%s\n", ok ? "every level within budget" : "some level over budget");
    return 0;
}
