#include <cstdio>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/command_line.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>
#include <sstream>

#include "platform/core/scene_manager.hpp"
#include "platform/web/web_host.hpp"

namespace {
// The browser owns the loop: one call a frame, first waiting for the
// player's folder to be read from IndexedDB, then the game's frames.
enum class Stage { LoadingStore, Playing, Ended };
Stage gStage = Stage::LoadingStore;
quillo::CommandLine gCommandLine;

void PublishDriverReport(int code) {
    std::ifstream in(gCommandLine.report);
    std::stringstream text;
    text << in.rdbuf();
    qe::WebHost::PublishReport(text.str(), code);
}

void BrowserFrame() {
    auto& app = quillo::Application::Get();
    switch (gStage) {
        case Stage::LoadingStore: {
            if (!qe::WebHost::StoreReady()) return;
            if (!app.Init(gCommandLine)) {
                gStage = Stage::Ended;
                PublishDriverReport(1);
                emscripten_cancel_main_loop();
                return;
            }
            if (!gCommandLine.script.empty()) {
                // A driver script plays on the game's own fixed timeline, then the page shows its report.
                const int code = app.Run();
                app.Shutdown();  // saves and closes the store, which writes it back
                gStage = Stage::Ended;
                PublishDriverReport(code);
                emscripten_cancel_main_loop();
                return;
            }
            // A vsynced renderer hands the pace back to the browser's frames; a rate the page asked for wins.
            if (const int fps = qe::WebHost::PageFrameRate(); fps > 0)
                emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / fps);
            gStage = Stage::Playing;
            return;
        }
        case Stage::Playing:
            app.Iterate();
            // The boot scene only loads; the first frame of the scene it hands over to is the first the
            // player can touch.
            if (qe::SceneManager::activeSceneIndex() > 0) qe::WebHost::MarkFirstFrame();
            if (app.quitRequested()) {
                app.Quit();
                gStage = Stage::Ended;
                emscripten_cancel_main_loop();
            }
            return;
        case Stage::Ended:
            return;
    }
}
}  // namespace
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    if (args.empty()) args = qe::WebHost::PageArguments();
#endif
    quillo::CommandLine cl = quillo::ParseCommandLine(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "quillo: %s\n%s", cl.error.c_str(), quillo::UsageText().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(quillo::UsageText().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    if (cl.dataDir.empty()) cl.dataDir = qe::WebHost::kStoreDir;
    qe::WebHost::MountStore(cl.dataDir);
    gCommandLine = cl;
    emscripten_set_main_loop(BrowserFrame, qe::WebHost::PageFrameRate(), 1);
    return 0;
#else
    auto& app = quillo::Application::Get();
    if (!app.Init(cl)) return 1;
    int code = app.Run();
    app.Shutdown();
    return code;
#endif
}
