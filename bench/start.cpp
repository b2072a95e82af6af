// Start-up: from process start to the game's first presented frame, against a
// bare SDL program that opens a window and renderer and presents one frame
// (aim: at most 3 times the bare start); then the first frame of the map
// against an ordinary map frame (aim: at most 2 times). Runs under whatever
// video driver SDL picks (a display, or SDL_VIDEODRIVER=dummy).
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/command_line.hpp"
#include "map/select_map.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/render_system.hpp"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one.empty() ? "unknown" : one + " (1 min), " + five + " (5 min)";
}

int BareFrame() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::_Exit(0);  // the frame is out; the game's timing ends at the same point
}

// Wall seconds from spawning the command to its exit; the median of several runs.
double TimeRuns(std::vector<std::string> args, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const auto t0 = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return BareFrame();
    const fs::path dir = fs::temp_directory_path() / ("quillo-bench-start-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // One frame, then gone without the quit work, as the bare program does.
    std::ofstream(dir / "first.json") << R"([{"frames": 1}, {"kill": true}])";
    constexpr int kRuns = 7;
    const double bare = TimeRuns({argv[0], "--bare"}, kRuns);
    std::vector<double> game;
    for (int i = 0; i < kRuns; ++i) {
        fs::remove_all(dir / "data");  // a fresh player each time: the first start of a new install
        game.push_back(TimeRuns(
            {QUILLO_BINARY, "--data-dir", (dir / "data").string(), "--script", (dir / "first.json").string()},
            1));
    }
    std::sort(game.begin(), game.end());
    const double start = game[game.size() / 2];
    std::printf("process start to first frame: game %.1f ms, bare SDL %.1f ms = %.2fx (aim <= 3x)\n",
                start * 1e3, bare * 1e3, start / bare);
    std::fflush(stdout);

    // The map's first frame against its ordinary frames, in this process, as a
    // returning player meets it: the home screen has been up (the boot's
    // preload finished, the window and renderer warm), then the map scene
    // loads. The frame that builds the scene is shown apart from the first
    // frame that draws the map. Frames are drawn as in a window. The old
    // reading, the map as the very first scene of a cold start, is printed too.
    qe::SetLogEcho(false);
    for (bool warm : {true, false}) {
        const std::string data = (dir / (warm ? "map-warm" : "map-cold")).string();
        qe::Prefs::Open(data);
        qe::Prefs::SetInt("Level", 40);
        qe::Prefs::SetInt("LevelHere", 40);
        qe::Prefs::SetInt("Heath", 5);
        for (int g : {8, 20}) qe::Prefs::SetInt("UnlockGate_" + std::to_string(g), 1);
        for (int n = 0; n < 40; ++n) qe::Prefs::SetInt("StarGetInlevel_" + std::to_string(n), 3);
        qe::Prefs::Close();
        quillo::CommandLine cl;
        cl.dataDir = data;
        cl.scene = warm ? "1" : "3";
        auto& app = quillo::Application::Get();
        if (!app.Init(cl)) {
            std::printf("the game did not start\n");
            return 1;
        }
        if (qe::RenderSystem::Instance()) qe::RenderSystem::Instance()->textures().FinishPreload();
        const auto timed = [&app] {
            const auto t0 = Clock::now();
            app.Iterate();
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        double build = 0;
        if (warm) {
            for (int i = 0; i < 60; ++i) app.Iterate();  // the home screen
            qe::SceneManager::LoadScene(3);
            build = timed();  // the scene switch happens at the end of this frame
        }
        std::vector<double> frames;
        for (int i = 0; i < 180; ++i) frames.push_back(timed());
        const bool onMap = qe::SceneManager::activeSceneIndex() == 3 && quillo::SelectMap::Instance;
        app.Shutdown();
        std::vector<double> later(frames.begin() + 120, frames.end());
        std::sort(later.begin(), later.end());
        const double ordinary = later[later.size() / 2];
        if (warm)
            std::printf(
                "map opened from the home screen: the frame that builds it %.2f ms; first map frame %.2f ms, "
                "ordinary map frame %.2f ms (median of 60) = %.2fx (aim <= 2x)%s\n",
                build, frames[0], ordinary, frames[0] / ordinary, onMap ? "" : " [the map did not show]");
        else
            std::printf(
                "map as the first scene of a cold start (window and renderer new): first frame %.2f ms, "
                "ordinary %.2f ms = %.2fx%s\n",
                frames[0], ordinary, frames[0] / ordinary, onMap ? "" : " [the map did not show]");
    }
    std::printf("load average: %s\n", LoadAverage().c_str());
    fs::remove_all(dir);
    return 0;
}
