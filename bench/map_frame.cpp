// One frame of the level-select map scrolled to node 125 (250 nodes with
// their labels, stars, gates and backgrounds in one scroll view, the map
// character idling) next to one frame of a level in play, both simulated and
// drawn by the software renderer at the desktop window size. The map scrolls
// back and forth a little every frame, as under a dragging finger.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/application.hpp"
#include "app/command_line.hpp"
#include "map/scroll_rect_ensure_visible.hpp"
#include "map/select_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "play/canvas_manager.hpp"

namespace {

constexpr int kFrames = 300;

// CPU time of this thread: the machine may be shared, and one core is what a frame gets.
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double MsPerFrame(const std::function<void(int)>& frame) {
    const double t0 = ThreadMs();
    for (int i = 0; i < kFrames; ++i) frame(i);
    return (ThreadMs() - t0) / kFrames;
}

void BM_MapFrameNextToLevelFrame(benchmark::State& state) {
    qe::SetLogEcho(false);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("quillo-bench-map-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    // A returning player at node 125 of a map opened up to level 131.
    qe::Prefs::Open(dir);
    qe::Prefs::SetInt("Level", 130);
    qe::Prefs::SetInt("LevelHere", 125);
    qe::Prefs::SetInt("Heath", 5);
    qe::Prefs::SetFloat("TimeHeath", 1800);
    for (int g : {8, 20, 40, 60, 80, 100, 120}) qe::Prefs::SetInt("UnlockGate_" + std::to_string(g), 1);
    for (int n = 0; n < 130; ++n) qe::Prefs::SetInt("StarGetInlevel_" + std::to_string(n), 1 + n % 3);
    qe::Prefs::Close();

    quillo::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dir;
    cl.scene = "3";
    auto& app = quillo::Application::Get();
    if (!app.Init(cl)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int i = 0; i < 120; ++i) app.Iterate();  // the opening jump and popup
    quillo::CanvasManager* hub = quillo::CanvasManager::Instance;
    quillo::SelectMap* map = quillo::SelectMap::Instance;
    qe::RenderSystem* render = qe::RenderSystem::Instance();
    if (!hub || !map || !render) {
        state.SkipWithError("no map");
        return;
    }
    if (qe::GameObject* p = hub->popupPlayLevel.Get()) p->SetActive(false);
    qe::ScrollRect* scroll = map->ensureVisible ? map->ensureVisible->scroll.Get() : nullptr;
    const float at = scroll ? scroll->horizontalNormalizedPosition() : 0;
    double mapMs = 0, levelMs = 0;
    int visible = 0;
    for (auto _ : state) {
        mapMs = MsPerFrame([&](int i) {
            if (scroll) scroll->SetHorizontalNormalizedPosition(at + 0.004f * std::sin(float(i) * 0.1f));
            app.Iterate();
            render->DrawFrame();
        });
        visible = map->VisibleCount();
        hub->onplayGAME(3);
        for (int i = 0; i < 120; ++i) app.Iterate();  // the level is in and has settled
        levelMs = MsPerFrame([&](int) {
            app.Iterate();
            render->DrawFrame();
        });
    }
    // The figure that matters: one core's CPU time for a drawn map frame against the
    // 60-frames-a-second budget, next to a level frame drawn the same way.
    constexpr double kBudgetMs = 1000.0 / 60.0;
    std::printf(
        "map frame at node 125: %.2f ms CPU on one core (software renderer, %dx%d) = %.2f of the "
        "16.7 ms budget of 60 frames a second (%.0f frames a second); a level frame %.2f ms; map / level "
        "= %.2f; %d map objects drawn\n",
        mapMs, render->width(), render->height(), mapMs / kBudgetMs, mapMs > 0 ? 1000.0 / mapMs : 0, levelMs,
        levelMs > 0 ? mapMs / levelMs : 0, visible);
    std::fflush(stdout);
    state.counters["mapFrame_ms"] = mapMs;
    state.counters["levelFrame_ms"] = levelMs;
    state.counters["mapOverLevel"] = levelMs > 0 ? mapMs / levelMs : 0;
    state.counters["mapObjectsDrawn"] = visible;
    app.Shutdown();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_MapFrameNextToLevelFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
