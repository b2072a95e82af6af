/*
 * Plays a JSON list of steps against the running game and reports the state it ends in. Load
 * checks the shape of the list, then Run hands the steps in order to RunStep, which moves game
 * time on by calling Application::Iterate. Pointer input, screenshots, the network switch and the
 * event logs are reached through the shared hooks, which Application fills in before it loads a
 * script. The first failure ends the run and its message is kept in error_, which Report writes
 * out beside the scene, preferences, log and inspected components.
 */
#include "app/script_driver.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "app/application.hpp"
#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"

namespace quillo {

using Json = nlohmann::json;

namespace {
// Has to match the fixed 1/60 s frame of headless runs in Application. Windowed runs take real
// frame times, so there the seconds in a script are only approximate.
constexpr int kFps = 60;
// Safety cap on any one waiting step, in frames (an hour of game time).
constexpr int kMaxStepFrames = kFps * 3600;

// Rounds to the nearest frame: 0.3 s gives 18, 0.01 s gives 1 and 0.005 s gives 0. The negated
// test sends NaN to 0 along with zero and negative values, and the cap is applied before the cast
// so that a huge value can't overflow int.
int FramesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return int(std::min<double>(std::round(seconds * kFps), kMaxStepFrames));
}

// Reports may carry text that is not UTF-8 (a log line quoting a bad script).
std::string Dump(const Json& j, int indent = -1) {
    // With the default handler dump() throws on invalid UTF-8; replace puts U+FFFD in its place,
    // so the report still gets written.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// With a name given, only that object is looked at, and its component is returned even if
// disabled. Without one, the first active and enabled component in the world's object order wins.
// Returns null when nothing fits.
qe::Component* FindComponent(const std::string& type, const std::string& on) {
    if (!on.empty()) {
        qe::GameObject* go = qe::GameObject::Find(on);
        return go ? go->GetComponentByTypeName(type) : nullptr;
    }
    for (auto& go : qe::World::Get().objects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        if (qe::Component* c = go->GetComponentByTypeName(type); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}
}  // namespace

// One set for the whole process. A hook nobody has set is an empty function, and calling it would
// throw, so callers test it first. The pointer and screenshot hooks hold raw pointers to
// Application's systems and must not be used after its Shutdown.
ScriptDriver::Hooks& ScriptDriver::hooks() {
    static Hooks h;
    return h;
}

bool ScriptDriver::Load(const std::string& path) {
    Json j;
    std::string err;
    if (!qe::JsonReader::ParseFile(path, "script: " + path, j, &err)) return Fail(err);
    return LoadJson(j);
}

bool ScriptDriver::LoadJson(const Json& j) {
    // Both a bare list and an object with a "steps" list are accepted.
    const Json& steps = j.is_object() && j.contains("steps") ? j["steps"] : j;
    if (!steps.is_array()) return Fail("script: expected a list of steps");
    // Only the shape is checked before the game runs; an unknown step or a bad argument shows up
    // when its turn comes. steps_ is replaced only once the whole list has passed.
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].is_object() || steps[i].empty())
            return Fail("script: step " + std::to_string(i) + " is not an object");
    steps_ = steps;
    return true;
}

// Keeps the first message, which is nearest the cause, but logs them all. It returns false so that
// a caller can fail and leave in one statement.
bool ScriptDriver::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    qe::LogError(message);
    return false;
}

// Stops early once a quit is requested. The step still counts as done, and Run then ends the
// script.
void ScriptDriver::Frames(Application& app, int n) {
    for (int i = 0; i < n && !app.quitRequested(); ++i) app.Iterate();
}

// Returns 1 at the first failed step, and 0 when the list is finished or a quit cuts it short.
int ScriptDriver::Run(Application& app) {
    for (stepIndex_ = 0; stepIndex_ < steps_.size(); ++stepIndex_) {
        const Json& step = steps_[stepIndex_];
        bool ok = false;
        // RunStep reads many arguments without checking them first. A missing key or a wrong type
        // makes the JSON library throw, and that becomes an ordinary failure of this step here.
        try {
            ok = RunStep(app, step);
        } catch (const std::exception& e) {
            ok = Fail(std::string("step failed: ") + e.what());
        }
        if (!ok) {
            if (error_.empty()) error_ = "step failed";
            // Gives, for example: step 2 {"tap":"Play"}: no active object named "Play".
            error_ = "step " + std::to_string(stepIndex_) + " " + Dump(step) + ": " + error_;
            return 1;
        }
        if (app.quitRequested()) break;
    }
    return 0;
}

// The result is in reference coordinates, not window pixels. A literal [x, y] is passed on as it
// is, the hook converts an object's position, and the pointer hooks turn both back into screen
// points.
std::optional<qe::Vec2> ScriptDriver::PointOf(const Json& target) {
    if (target.is_array() && target.size() == 2 && target[0].is_number() && target[1].is_number())
        return qe::Vec2{target[0].get<float>(), target[1].get<float>()};
    if (!target.is_string()) {
        Fail("expected an object name or [x, y]");
        return std::nullopt;
    }
    qe::GameObject* go = qe::GameObject::Find(target.get<std::string>());
    if (!go) {
        Fail("no active object named \"" + target.get<std::string>() + "\"");
        return std::nullopt;
    }
    if (!hooks().screenPointOf) {
        Fail("pointer input is not available");
        return std::nullopt;
    }
    auto p = hooks().screenPointOf(*go);
    if (!p) Fail("object \"" + go->name + "\" is not on screen");
    return p;
}

// The first of "scene", "active" and "pref" that is present decides, and the others are ignored.
// An unknown condition is false, so an until step with one runs into its timeout.
bool ScriptDriver::Condition(const Json& c) const {
    if (c.contains("scene")) return qe::SceneManager::activeSceneIndex() == c["scene"].get<int>();
    if (c.contains("active")) return qe::GameObject::Find(c["active"].get<std::string>()) != nullptr;
    if (c.contains("pref")) {
        const Json& p = c["pref"];
        std::string key = p.at("key").get<std::string>();
        const Json& want = p.at("equals");
        if (!qe::Prefs::HasKey(key)) return false;
        // The type of "equals" picks the getter: 3 compares as an int, 3.0 as a float within
        // 0.0001. Integers must be tested first because is_number() accepts them too. Each
        // fallback is chosen not to match: wanting 5 passes 6, and a comparison with NaN is false.
        if (want.is_number_integer()) return qe::Prefs::GetInt(key, want.get<int>() + 1) == want.get<int>();
        if (want.is_number()) return std::fabs(qe::Prefs::GetFloat(key, NAN) - want.get<float>()) < 1e-4f;
        if (want.is_string()) return qe::Prefs::GetString(key, "\x01") == want.get<std::string>();
    }
    return false;
}

// The first key found in the order below names the step; keys such as "on", "args", "seconds" and
// "timeout" are only its options. Each branch runs the frames it needs before returning.
bool ScriptDriver::RunStep(Application& app, const Json& s) {
    auto& h = hooks();
    if (s.contains("wait")) {
        // Past the cap a script is wrong, not slow: say so rather than run fewer frames.
        const Json& w = s["wait"];
        if (!w.is_number() || !(w.get<double>() >= 0) || w.get<double>() > double(kMaxStepFrames) / kFps)
            return Fail("wait takes seconds from 0 to " + std::to_string(kMaxStepFrames / kFps));
        Frames(app, FramesFor(w.get<double>()));
    } else if (s.contains("frames")) {
        const Json& f = s["frames"];
        // An unsigned value too big for int64_t turns negative in the conversion, so the lower
        // bound refuses it.
        if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > kMaxStepFrames)
            return Fail("frames takes a whole count from 0 to " + std::to_string(kMaxStepFrames));
        Frames(app, int(f.get<int64_t>()));
    } else if (s.contains("call")) {
        std::string name = s["call"].get<std::string>();
        // Splits at the last dot, so a type name may contain dots itself: "A.B.Go" calls Go on
        // A.B.
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) return Fail("call takes \"Type.Operation\"");
        std::string type = name.substr(0, dot), op = name.substr(dot + 1);
        std::string on = s.contains("on") ? s["on"].get<std::string>() : std::string();
        qe::Component* c = FindComponent(type, on);
        if (!c) return Fail("no active " + type + (on.empty() ? "" : " on \"" + on + "\""));
        std::string err;
        if (!qe::TypeRegistry::Call(*c, op, s.value("args", Json::array()), err)) return Fail(name + ": " + err);
    } else if (s.contains("key")) {
        // A key press held for "seconds" (one frame by default), then released.
        const Json& k = s["key"];
        const SDL_Keycode code = k.is_string() ? SDL_GetKeyFromName(k.get<std::string>().c_str()) : SDLK_UNKNOWN;
        if (code == SDLK_UNKNOWN) return Fail("key takes a key name such as \"Escape\", \"Left\" or \"Space\"");
        qe::InputSystem* in = qe::InputSystem::Instance();
        if (!in) return Fail("key input is not available");
        in->InjectKeyDown(code);
        // At least one frame must pass between down and up, or the game would never step with the
        // key held. The frame after the release lets the game react before the next step.
        Frames(app, std::max(1, FramesFor(s.value("seconds", 0.0))));
        in->InjectKeyUp(code);
        Frames(app, 1);
    } else if (s.contains("tap") || s.contains("tapAt")) {
        // The point is worked out once, before the press. The release goes to the same place even
        // if the object moves in between.
        auto p = PointOf(s.contains("tap") ? s["tap"] : s["tapAt"]);
        if (!p) return false;
        if (!h.pointerDown || !h.pointerUp) return Fail("pointer input is not available");
        h.pointerDown(*p);
        Frames(app, 1);
        h.pointerUp(*p);
        Frames(app, 1);
    } else if (s.contains("hold")) {
        auto p = PointOf(s["hold"]);
        if (!p) return false;
        if (!h.pointerDown || !h.pointerUp) return Fail("pointer input is not available");
        h.pointerDown(*p);
        Frames(app, std::max(1, FramesFor(s.value("seconds", 0.5))));
        h.pointerUp(*p);
        Frames(app, 1);
    } else if (s.contains("drag")) {
        const Json& d = s["drag"];
        auto from = PointOf(d.at("from"));
        if (!from) return false;
        const Json& by = d.at("by");
        qe::Vec2 delta{by.at(0).get<float>(), by.at(1).get<float>()};
        if (!h.pointerDown || !h.pointerUp || !h.pointerMove) return Fail("pointer input is not available");
        // The default 0.3 s gives 18 moves, so a "by" of [90, 0] goes 5 units a frame. The last
        // move has the fraction 1 and lands exactly where the pointer is released.
        int n = std::max(2, FramesFor(d.value("seconds", 0.3)));
        h.pointerDown(*from);
        Frames(app, 1);
        for (int i = 1; i <= n; ++i) {
            h.pointerMove(*from + delta * (float(i) / float(n)));
            Frames(app, 1);
        }
        h.pointerUp(*from + delta);
        Frames(app, 1);
    } else if (s.contains("until")) {
        const Json& c = s["until"];
        if (!c.is_object()) return Fail("until takes a condition");
        int limit = FramesFor(s.value("timeout", 10.0));
        int n = 0;
        // The condition is tested before any frame runs, so one that already holds takes no game
        // time. The default 10 s allows 600 frames, with a last test after the 600th; a timeout of
        // 0 tests once.
        while (!Condition(c)) {
            if (app.quitRequested()) return true;  // a signal ends the run cleanly, not as a failure
            if (n++ >= limit) return Fail("until " + Dump(c) + " not met in time");
            app.Iterate();
        }
    } else if (s.contains("pause")) {
        app.SetPaused(s["pause"].get<bool>());
        Frames(app, 1);
    } else if (s.contains("quit")) {
        if (s["quit"] != true) return Fail("quit takes true");
        // Application::Run calls Quit() for a scripted run only after a stop signal, so the quit
        // hooks and the save have to happen here. RequestQuit then makes Run skip the remaining
        // steps.
        app.Quit();
        app.RequestQuit();
    } else if (s.contains("kill")) {
        if (s["kill"] != true) return Fail("kill takes true");
        // Ends at once like a killed process: no quit hooks, no clean close.
        std::fflush(nullptr);
        // _Exit never returns to Application::Run, which writes the report in other runs, so it
        // must be written now. Preferences are not saved on this path.
        if (!reportPath_.empty()) WriteReport(reportPath_);
        std::_Exit(0);
    } else if (s.contains("sleep")) {
        constexpr double kCentury = 100.0 * 365 * 86400;
        const Json& t = s["sleep"];
        if (!t.is_number() || !(std::fabs(t.get<double>()) <= kCentury))
            return Fail("sleep takes seconds within a hundred years");
        // Moves only the clock and runs no frame. Negative seconds are accepted as well.
        qe::Clock::Advance(t.get<double>());
    } else if (s.contains("network")) {
        if (!h.setNetwork) return Fail("network control is not available");
        h.setNetwork(s["network"].get<bool>());
    } else if (s.contains("setPref")) {
        const Json& p = s["setPref"];
        std::string key = p.at("key").get<std::string>();
        if (p.contains("int")) {
            const Json& v = p["int"];
            // The unsigned test is needed because 18446744073709551615 becomes -1 as int64_t and
            // would pass the other two.
            if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX ||
                (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX)))
                return Fail("setPref int takes a whole number that fits 32 bits");
            qe::Prefs::SetInt(key, int32_t(v.get<int64_t>()));
        } else if (p.contains("float")) {
            const Json& v = p["float"];
            // Checked as a double, before narrowing: 1e39 is a valid double but too large for a
            // float.
            if (!v.is_number() || !(std::fabs(v.get<double>()) <= double(FLT_MAX)))
                return Fail("setPref float takes a finite number that fits a float");
            qe::Prefs::SetFloat(key, v.get<float>());
        } else if (p.contains("string")) {
            qe::Prefs::SetString(key, p["string"].get<std::string>());
        } else {
            return Fail("setPref needs int, float or string");
        }
    } else if (s.contains("inspect")) {
        std::string type = s["inspect"].get<std::string>();
        qe::Component* c = FindComponent(type, s.value("on", std::string()));
        if (!c) return Fail("no active " + type + " to inspect");
        const qe::Component& comp = *c;
        // typeid on a reference gives the object's real class rather than Component, and that is
        // the key for the lookup. The values are captured at this step, so inspecting a component
        // twice records how it changed. An unregistered class leaves just its type name.
        const qe::TypeInfo* info = qe::TypeRegistry::Get().Find(typeid(comp));
        inspected_.push_back(info ? info->Inspect(*c) : Json{{"type", type}});
    } else if (s.contains("screenshot")) {
        if (!h.screenshot) return Fail("screenshots are not available");
        if (!h.screenshot(s["screenshot"].get<std::string>())) return Fail("screenshot failed");
    } else {
        return Fail("unknown step");
    }
    return true;
}

// Reads the live world, preferences and log, so it has to run before Application::Shutdown resets
// and closes them.
Json ScriptDriver::Report() const {
    Json r = Json::object();
    r["scene"] = qe::SceneManager::activeSceneIndex();
    r["sceneName"] = qe::SceneManager::activeSceneName();
    r["frames"] = qe::Time::frameCount();
    r["seconds"] = qe::Time::unscaledTime();
    r["gameSeconds"] = qe::Time::time();
    Json prefs = Json::object();
    for (const auto& e : qe::Prefs::All()) {
        switch (e.type) {
            case qe::Prefs::Type::Int: prefs[e.key] = {{"type", "int"}, {"value", e.i}}; break;
            case qe::Prefs::Type::Float: prefs[e.key] = {{"type", "float"}, {"value", e.f}}; break;
            case qe::Prefs::Type::String: prefs[e.key] = {{"type", "string"}, {"value", e.s}}; break;
        }
    }
    r["prefs"] = std::move(prefs);
    Json log = Json::array();
    for (const auto& l : qe::LogLines()) log.push_back(l.error ? "[error] " + l.text : l.text);
    r["log"] = std::move(log);
    r["inspect"] = inspected_;
    // These keys are left out when no hook is set, which differs from an empty list of events.
    if (hooks().analyticsEvents) r["analytics"] = hooks().analyticsEvents();
    if (hooks().attributionEvents) r["attribution"] = hooks().attributionEvents();
    // Present only after a failure, so a reader can tell the outcome from the report alone.
    if (!error_.empty()) r["error"] = error_;
    return r;
}

// Opening the file empties it, so a later report replaces an earlier one at the same path.
bool ScriptDriver::WriteReport(const std::string& path) const {
    std::ofstream out(path);
    if (!out) {
        qe::LogError("report: cannot write " + path);
        return false;
    }
    out << Dump(Report(), 2) << "\n";
    return bool(out);
}

}  // namespace quillo
