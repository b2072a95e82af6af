#include "app/script_driver.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"

namespace quillo {

using Json = nlohmann::json;

namespace {
constexpr int kFps = 60;
// Safety cap on any one waiting step, in frames (an hour of game time).
constexpr int kMaxStepFrames = kFps * 3600;

int FramesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return int(std::min<double>(std::llround(seconds * kFps), kMaxStepFrames));
}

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

ScriptDriver::Hooks& ScriptDriver::hooks() {
    static Hooks h;
    return h;
}

bool ScriptDriver::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Fail("script: cannot open " + path);
    Json j;
    try {
        j = Json::parse(in);
    } catch (const std::exception& e) {
        return Fail("script: " + path + " is not valid JSON: " + e.what());
    }
    return LoadJson(j);
}

bool ScriptDriver::LoadJson(const Json& j) {
    const Json& steps = j.is_object() && j.contains("steps") ? j["steps"] : j;
    if (!steps.is_array()) return Fail("script: expected a list of steps");
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].is_object() || steps[i].empty())
            return Fail("script: step " + std::to_string(i) + " is not an object");
    steps_ = steps;
    return true;
}

bool ScriptDriver::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    qe::LogError(message);
    return false;
}

void ScriptDriver::Frames(Application& app, int n) {
    for (int i = 0; i < n && !app.quitRequested(); ++i) app.Iterate();
}

int ScriptDriver::Run(Application& app) {
    for (stepIndex_ = 0; stepIndex_ < steps_.size(); ++stepIndex_) {
        const Json& step = steps_[stepIndex_];
        bool ok = false;
        try {
            ok = RunStep(app, step);
        } catch (const std::exception& e) {
            ok = Fail(std::string("step failed: ") + e.what());
        }
        if (!ok) {
            if (error_.empty()) error_ = "step failed";
            error_ = "step " + std::to_string(stepIndex_) + " " + step.dump() + ": " + error_;
            return 1;
        }
        if (app.quitRequested()) break;
    }
    return 0;
}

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

bool ScriptDriver::Condition(const Json& c) const {
    if (c.contains("scene")) return qe::SceneManager::activeSceneIndex() == c["scene"].get<int>();
    if (c.contains("active")) return qe::GameObject::Find(c["active"].get<std::string>()) != nullptr;
    if (c.contains("pref")) {
        const Json& p = c["pref"];
        std::string key = p.at("key").get<std::string>();
        const Json& want = p.at("equals");
        if (!qe::Prefs::HasKey(key)) return false;
        if (want.is_number_integer()) return qe::Prefs::GetInt(key, want.get<int>() + 1) == want.get<int>();
        if (want.is_number()) return std::fabs(qe::Prefs::GetFloat(key, NAN) - want.get<float>()) < 1e-4f;
        if (want.is_string()) return qe::Prefs::GetString(key, "\x01") == want.get<std::string>();
    }
    return false;
}

bool ScriptDriver::RunStep(Application& app, const Json& s) {
    auto& h = hooks();
    if (s.contains("wait")) {
        if (!s["wait"].is_number()) return Fail("wait takes seconds");
        Frames(app, FramesFor(s["wait"].get<double>()));
    } else if (s.contains("frames")) {
        if (!s["frames"].is_number_integer()) return Fail("frames takes a count");
        Frames(app, std::min(s["frames"].get<int>(), kMaxStepFrames));
    } else if (s.contains("call")) {
        std::string name = s["call"].get<std::string>();
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) return Fail("call takes \"Type.Operation\"");
        std::string type = name.substr(0, dot), op = name.substr(dot + 1);
        std::string on = s.contains("on") ? s["on"].get<std::string>() : std::string();
        qe::Component* c = FindComponent(type, on);
        if (!c) return Fail("no active " + type + (on.empty() ? "" : " on \"" + on + "\""));
        std::string err;
        if (!qe::TypeRegistry::Call(*c, op, s.value("args", Json::array()), err)) return Fail(name + ": " + err);
    } else if (s.contains("tap") || s.contains("tapAt")) {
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
        while (!Condition(c)) {
            if (n++ >= limit || app.quitRequested()) return Fail("until " + c.dump() + " not met in time");
            app.Iterate();
        }
    } else if (s.contains("pause")) {
        app.SetPaused(s["pause"].get<bool>());
        Frames(app, 1);
    } else if (s.contains("quit")) {
        app.Quit();
        app.RequestQuit();
    } else if (s.contains("kill")) {
        // Ends at once like a killed process: no quit hooks, no clean close.
        std::fflush(nullptr);
        if (!reportPath_.empty()) WriteReport(reportPath_);
        std::_Exit(0);
    } else if (s.contains("sleep")) {
        qe::Clock::Advance(s["sleep"].get<double>());
    } else if (s.contains("network")) {
        if (!h.setNetwork) return Fail("network control is not available");
        h.setNetwork(s["network"].get<bool>());
    } else if (s.contains("setPref")) {
        const Json& p = s["setPref"];
        std::string key = p.at("key").get<std::string>();
        if (p.contains("int")) qe::Prefs::SetInt(key, p["int"].get<int>());
        else if (p.contains("float")) qe::Prefs::SetFloat(key, p["float"].get<float>());
        else if (p.contains("string")) qe::Prefs::SetString(key, p["string"].get<std::string>());
        else return Fail("setPref needs int, float or string");
    } else if (s.contains("inspect")) {
        std::string type = s["inspect"].get<std::string>();
        qe::Component* c = FindComponent(type, s.value("on", std::string()));
        if (!c) return Fail("no active " + type + " to inspect");
        const qe::Component& comp = *c;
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
    if (hooks().analyticsEvents) r["analytics"] = hooks().analyticsEvents();
    if (hooks().attributionEvents) r["attribution"] = hooks().attributionEvents();
    if (!error_.empty()) r["error"] = error_;
    return r;
}

bool ScriptDriver::WriteReport(const std::string& path) const {
    std::ofstream out(path);
    if (!out) {
        qe::LogError("report: cannot write " + path);
        return false;
    }
    out << Report().dump(2) << "\n";
    return bool(out);
}

}  // namespace quillo
