#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/math.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

class Application;

// Plays a script of steps on the game's timeline and reports what happened.
// Pointer positions are in reference pixels (1080 x 1920, origin top left).
class ScriptDriver {
public:
    // Filled in by the subsystems that can serve them; a step whose hook is
    // missing fails with an error in the report.
    struct Hooks {
        std::function<void(qe::Vec2)> pointerDown, pointerMove, pointerUp;
        std::function<std::optional<qe::Vec2>(qe::GameObject&)> screenPointOf;
        std::function<bool(const std::string& path)> screenshot;
        std::function<void(bool online)> setNetwork;
        std::function<nlohmann::json()> analyticsEvents, attributionEvents;
    };
    static Hooks& hooks();

    bool Load(const std::string& path);
    bool LoadJson(const nlohmann::json& steps);
    // Runs every step; returns the exit code (non-zero after an error).
    int Run(Application& app);
    nlohmann::json Report() const;
    bool WriteReport(const std::string& path) const;
    const std::string& error() const { return error_; }
    // Where a kill step leaves the report before the process ends.
    void SetReportPath(std::string path) { reportPath_ = std::move(path); }

private:
    bool RunStep(Application& app, const nlohmann::json& step);
    bool Fail(const std::string& message);
    void Frames(Application& app, int n);
    std::optional<qe::Vec2> PointOf(const nlohmann::json& target);
    bool Condition(const nlohmann::json& c) const;

    nlohmann::json steps_ = nlohmann::json::array();
    nlohmann::json inspected_ = nlohmann::json::array();
    std::string error_;
    size_t stepIndex_ = 0;
    std::string reportPath_;
};

}  // namespace quillo
