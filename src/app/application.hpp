#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.hpp"

namespace quillo {

class ScriptDriver;
}  // namespace quillo

namespace qe {
class RenderSystem;
class InputSystem;
class PhysicsWorldPicker;
}  // namespace qe

namespace quillo {

// The running game: start-up, one frame per Iterate(), shutdown. Windowed runs
// take real frame times; headless runs a fixed 1/60 s per frame and rasterises
// only when someone looks (a screenshot, a pixel read), unless told to draw
// every frame.
class Application {
public:
    static Application& Get();

    // Returns false (with a message on stderr) when the game cannot start.
    bool Init(const CommandLine& cl);
    void Iterate();
    int Run();  // until quit; returns the exit code
    void Shutdown();
    ~Application();

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool headless() const { return headless_; }
    // Going to and coming back from the background.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The last step's hooks before a normal exit.
    void Quit();

    // Start scene: a build index, a scene name or a .json path.
    static bool BuildStartScene(const std::string& scene);
    static bool BuildSceneFromFile(const std::string& path);

private:
    void PumpEvents();
    void WireDriverHooks();
    bool headless_ = false;
    bool drawEveryFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool initialised_ = false;
    uint64_t lastTicks_ = 0;
    std::unique_ptr<ScriptDriver> driver_;
    std::unique_ptr<qe::RenderSystem> render_;
    std::unique_ptr<qe::InputSystem> input_;
    std::unique_ptr<qe::PhysicsWorldPicker> picker_;
    std::string reportPath_;
};

}  // namespace quillo
