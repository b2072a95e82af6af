#include "app/application.hpp"

#include <SDL.h>
#include <signal.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/script_driver.hpp"
#include "platform/anim/skeleton_drawing.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/physics_debug_shapes.hpp"
#include "platform/physics/physics_world_picker.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/render_system.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"

namespace quillo {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run without a script plays this much game time and stops.
constexpr int kHeadlessDefaultFrames = 60 * 60;

// SIGTERM or SIGINT: the next frame ends the run through the normal quit, saving.
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int sig) { gStopSignal = sig; }
void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}
// Whether the last scene the builder was asked for came up.
bool gLastBuildOk = true;
}  // namespace

Application::~Application() = default;

Application& Application::Get() {
    static Application app;
    return app;
}

bool Application::BuildStartScene(const std::string& scene) {
    if (scene.empty()) {
        // The boot scene runs the start-up steps and chooses the next scene.
        qe::SceneManager::LoadScene(0);
        return true;
    }
    bool numeric = scene.find_first_not_of("0123456789") == std::string::npos;
    if (numeric) {
        int index = -1;
        auto r = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        if (r.ec != std::errc() || r.ptr != scene.data() + scene.size()) return false;
        qe::SceneManager::LoadScene(index);
    } else {
        qe::SceneManager::LoadScene(scene);
    }
    return true;
}

bool Application::Init(const CommandLine& cl) {
    headless_ = cl.headless;
    drawEveryFrame_ = cl.drawEveryFrame;
    if (headless_) {
        // No display and no speakers: keep SDL from probing for them.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (cl.seed) qe::Random::InitState(*cl.seed);
    if (!cl.clock.empty() && !qe::Clock::SetLocal(cl.clock)) {
        std::fprintf(stderr, "--clock: cannot read \"%s\" (want YYYY-MM-DDTHH:MM:SS)\n", cl.clock.c_str());
        return false;
    }
    qe::Settings::Load(cl.settings);

    std::string dataDir = cl.dataDir.empty() ? qe::Prefs::DefaultDataDir() : cl.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!qe::Prefs::Open(dataDir)) qe::LogError("preferences: running without a store on disk");
    qe::ServicesConfig::SetDataDir(dataDir);
    // Headless runs are online unless a script says otherwise: the hub freezes
    // the game without a network, and test machines often have none.
    if (headless_) qe::Network::SetOverride(true);

    const auto& rs = qe::Settings::Section("render");
    int width = cl.width > 0 ? cl.width : rs.value("width", 540);
    int height = cl.height > 0 ? cl.height : rs.value("height", 960);
    render_ = std::make_unique<qe::RenderSystem>();
    if (!render_->Init(headless_, width, height, "Quillo Dezudo Rizi The Pin")) {
        std::fprintf(stderr, "quillo: cannot open a %s\n", headless_ ? "drawing surface" : "window");
        return false;
    }
    qe::World::Get().AddSystem(render_.get());
    input_ = std::make_unique<qe::InputSystem>();
    qe::World::Get().AddSystem(input_.get());
    qe::SkeletonDrawing::Install(*render_);
    picker_ = std::make_unique<qe::PhysicsWorldPicker>();
    input_->SetWorldPicker(picker_.get());
    qe::PhysicsDebugShapes::Install(*render_);
    qe::AudioSystem::Get().Init();
    // Every clip in memory before the first frame: none is read or synthesised
    // when it first plays. Headless runs are silent and short: they read the
    // baked clips they use as they go.
    if (!headless_) qe::AudioClip::PreloadAll();
    WireDriverHooks();

    qe::SceneManager::SetBuilder([](int index, const std::string& name) {
        gLastBuildOk = name.ends_with(".json") ? BuildSceneFromFile(name) : qe::Resources::BuildScene(index, name);
        return gLastBuildOk;
    });
    // After SDL is up: its own handlers would only post a quit event that headless runs never read.
    CatchStopSignals();

    if (!cl.script.empty()) {
        driver_ = std::make_unique<ScriptDriver>();
        driver_->SetReportPath(cl.report);
        if (!driver_->Load(cl.script)) {
            if (!cl.report.empty()) driver_->WriteReport(cl.report);
            return false;
        }
    }
    reportPath_ = cl.report;
    gLastBuildOk = true;
    const bool started = BuildStartScene(cl.scene);
    qe::SceneManager::ProcessPending();  // the start scene exists before the first frame and the first step
    initialised_ = true;
    if (!started || !gLastBuildOk) {
        std::fprintf(stderr, "quillo: the start scene \"%s\" could not be built\n", cl.scene.c_str());
        if (driver_ && !cl.report.empty()) driver_->WriteReport(cl.report);
        return false;
    }
    lastTicks_ = SDL_GetTicks64();
    return true;
}

namespace {
nlohmann::json ReadJsonLines(const std::string& path) {
    nlohmann::json out = nlohmann::json::array();
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}
}  // namespace

// A scene given as a file path (tools and test fixtures).
bool Application::BuildSceneFromFile(const std::string& path) {
    nlohmann::json doc;
    if (!qe::JsonReader::ParseFile(path, "scene: " + path, doc)) return false;
    std::vector<qe::GameObject*> roots;
    return qe::Resources::Build(doc, path, nullptr, roots);
}

void Application::WireDriverHooks() {
    auto& h = ScriptDriver::hooks();
    h.setNetwork = [](bool online) { qe::Network::SetOverride(online); };
    qe::InputSystem* input = input_.get();
    qe::RenderSystem* render = render_.get();
    h.pointerDown = [input](qe::Vec2 ref) { input->InjectPointerDown(qe::InputSystem::ReferenceToScreen(ref)); };
    h.pointerMove = [input](qe::Vec2 ref) { input->InjectPointerMove(qe::InputSystem::ReferenceToScreen(ref)); };
    h.pointerUp = [input](qe::Vec2 ref) { input->InjectPointerUp(qe::InputSystem::ReferenceToScreen(ref)); };
    h.screenPointOf = [](qe::GameObject& go) -> std::optional<qe::Vec2> {
        return qe::InputSystem::ScreenToReference(qe::InputSystem::ScreenPointOf(go));
    };
    h.screenshot = [render](const std::string& path) { return render->Screenshot(path); };
    h.analyticsEvents = [] { return ReadJsonLines(qe::ServicesConfig::DataPath("analytics.jsonl")); };
    h.attributionEvents = [] { return ReadJsonLines(qe::ServicesConfig::DataPath("attribution.jsonl")); };
}

void Application::PumpEvents() {
    if (headless_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            // Minimising or losing focus is the desktop's way of going to the background.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
#ifdef __EMSCRIPTEN__
            // A page goes to the background when its tab is hidden.
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
#endif
        }
        if (render_) render_->HandleEvent(e);
        if (input_) input_->HandleEvent(e);
    }
}

void Application::Iterate() {
    if (gStopSignal != 0) quitRequested_ = true;
    PumpEvents();
    float dt = kHeadlessFrame;
    if (!headless_) {
        uint64_t now = SDL_GetTicks64();
        dt = float(now - lastTicks_) / 1000.0f;
        lastTicks_ = now;
    }
    qe::World::Get().Step(dt);
    if (qe::World::Get().quitRequested()) quitRequested_ = true;
    // Nobody sees a headless frame: a screenshot or pixel read draws it on demand.
    if (render_ && (!headless_ || drawEveryFrame_)) render_->Render();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    qe::World::Get().BroadcastApplicationPause(paused);
    // The OS may end a backgrounded app without warning.
    if (paused) qe::Prefs::Save();
}

void Application::Quit() {
    qe::World::Get().BroadcastApplicationQuit();
    qe::Prefs::Save();
}

int Application::Run() {
    if (driver_) {
        int code = driver_->Run(*this);
        if (gStopSignal != 0) {
            Quit();
            code = 128 + gStopSignal;
        }
        if (!reportPath_.empty()) driver_->WriteReport(reportPath_);
        return code;
    }
    if (headless_) {
        for (int i = 0; i < kHeadlessDefaultFrames && !quitRequested_; ++i) Iterate();
        Quit();
        return gStopSignal != 0 ? 128 + gStopSignal : 0;
    }
    while (!quitRequested_) {
        uint64_t frameStart = SDL_GetTicks64();
        Iterate();
        int fps = qe::Time::targetFrameRate() > 0 ? qe::Time::targetFrameRate() : 60;
        uint64_t spent = SDL_GetTicks64() - frameStart;
        uint64_t budget = 1000u / uint64_t(fps);
        if (spent < budget) SDL_Delay(uint32_t(budget - spent));
    }
    Quit();
    return gStopSignal != 0 ? 128 + gStopSignal : 0;
}

void Application::Shutdown() {
    if (!initialised_) return;
    initialised_ = false;
    qe::Prefs::Save();
    qe::World::Get().Reset();
    if (input_) qe::World::Get().RemoveSystem(input_.get());
    if (render_) {
        qe::World::Get().RemoveSystem(render_.get());
        render_->Shutdown();
    }
    input_.reset();
    picker_.reset();
    render_.reset();
    qe::AudioSystem::Get().Shutdown();
    qe::Prefs::Close();
}

}  // namespace quillo
