#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillo {

struct ReplayOptions {
    // Game time allowed after the last action before the run counts as undecided.
    double timeLimit = 30.0;
    int width = 540, height = 960;
    // Where the throwaway preference store lives; empty: a fresh folder under the temp dir.
    std::string dataDir;
    // Rasterise every frame, as a window does; the outcome must not depend on it.
    bool drawEveryFrame = false;
    // Called after every frame from the first action on (benchmarks time frames with it).
    std::function<void()> afterFrame;
};

struct ReplayBody {
    std::string name;
    float x = 0, y = 0, rotation = 0;
};

struct ReplayResult {
    bool won = false;
    bool lost = false;
    double seconds = 0;  // game time from the first action to the outcome (or the end)
    std::string error;   // the run could not be made (bad file, bad action); won and lost are false
    int frames = 0;      // frames played from the first action
    int stars = 0;       // stars the hub counted in the level when the run stopped
    std::vector<ReplayBody> bodies;  // every body in the world when the run stopped, in world order
};

// Plays a level file headless inside the real map-and-gameplay scene, with
// actions in the headless driver's step vocabulary: {"wait": s},
// {"tap": "object name"}, {"hold": "LeftButton", "seconds": s},
// {"drag": {"from": "object name", "by": [dx, dy], "seconds": s}}.
class LevelReplay final {
public:
    static ReplayResult Run(const std::string& levelFile, const nlohmann::json& actions,
                            const ReplayOptions& options = {});
    // Opens the level in a window, as the map does, for a person to play until the window closes.
    static bool Play(const std::string& levelFile, const ReplayOptions& options, std::string& error);
    // The level as the player first sees it, drawn headless to a PNG at the options' size.
    static bool Thumbnail(const std::string& levelFile, const std::string& pngPath,
                          const ReplayOptions& options, std::string& error);
    // A top-level list of the level file ("solution", "wrongOrder"); false with error when absent or
    // malformed.
    static bool ReadActions(const std::string& levelFile, const std::string& key, nlohmann::json& actions,
                            std::string& error);
    // The actions with every wait ("wait" seconds, "frames") made `factor` times as long; a player who
    // waits a little longer must still win.
    static nlohmann::json Stretch(const nlohmann::json& actions, double factor);
};

}  // namespace quillo
