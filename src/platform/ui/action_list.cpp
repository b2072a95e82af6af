/*
 * Runs the actions attached to a UI event and converts the record part of the list from and to
 * Json. Both Invoke overloads go through Run, which executes the data records first and the code
 * listeners after them. A record that cannot run is logged and skipped, so the rest still execute.
 * Only the records are read and written; listeners exist at run time alone.
 */
#include "platform/ui/action_list.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace qe {

int ActionList::AddListener(std::function<void()> fn) {
    // The id is stored before the counter moves on. Ids are not reused, so removing with an old id
    // cannot hit a newer listener.
    listeners_.push_back({nextId_, std::move(fn), {}});
    return nextId_++;
}

int ActionList::AddListener(std::function<void(float)> fn) {
    listeners_.push_back({nextId_, {}, std::move(fn)});
    return nextId_++;
}

void ActionList::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ActionList::Invoke() const {
    Run(nullptr, 0);
}

void ActionList::Invoke(float value) const {
    // Wrapped in a one-element array because record arguments are a list: a slider at 0.5 passes
    // [0.5].
    Json j = Json::array({value});
    Run(&j, value);
}

void ActionList::Run(const Json* value, float v) const {
    auto callsCopy = calls;  // an action may edit the list it belongs to
    for (const Call& c : callsCopy) {
        GameObject* go = c.target.Get();
        if (!go) {
            LogError("ui action " + c.method + ": target is gone");
            continue;
        }
        // The record's own args win over the event's value. With neither, args stays null.
        const Json& args = c.args.is_null() && value ? *value : c.args;
        size_t dot = c.method.find('.');
        if (dot == std::string::npos) {
            LogError("ui action \"" + c.method + "\" must be Type.Operation");
            continue;
        }
        std::string type = c.method.substr(0, dot), op = c.method.substr(dot + 1);
        // Handled before the component lookup, since the operation acts on the object itself.
        if (type == "GameObject" && op == "SetActive") {
            if (args.is_array() && args.size() == 1 && args[0].is_boolean())
                go->SetActive(args[0].get<bool>());
            else
                LogError("ui action GameObject.SetActive on " + go->name + " needs [true|false]");
            continue;
        }
        Component* comp = go->GetComponentByTypeName(type);
        if (!comp) {
            LogError("ui action " + c.method + ": " + go->name + " has no " + type);
            continue;
        }
        std::string err;
        if (!TypeRegistry::Call(*comp, op, args, err))
            LogError("ui action " + c.method + " on " + go->name + ": " + err);
    }
    // Copied so a listener may add or remove listeners while running; such changes take effect
    // from the next Invoke. A float listener receives 0 when the event carries no value.
    auto ls = listeners_;
    for (const Listener& l : ls) {
        if (l.plain) l.plain();
        if (l.withValue) l.withValue(v);
    }
}

bool FieldCodec<ActionList>::Read(const Json& j, ActionList& v, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) {
        err = "expected a list of {target, method, args}";
        return false;
    }
    // Sized first: reference fix-ups keep pointers into the list.
    v.calls.clear();
    v.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        // Prefixes each error with the record's index, so a fault in the third record starts with
        // "[2]: ".
        std::string where = "[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
            err = where + "expected {\"target\": id, \"method\": \"Type.Operation\", \"args\": [...]}";
            return false;
        }
        v.calls[i].method = e["method"].get<std::string>();
        if (v.calls[i].method.find('.') == std::string::npos) {
            err = where + "method must be Type.Operation";
            return false;
        }
        if (e.contains("args")) {
            // An explicit null is accepted and means the same as leaving args out.
            if (!e["args"].is_array() && !e["args"].is_null()) {
                err = where + "args must be a list";
                return false;
            }
            v.calls[i].args = e["args"];
        }
        // A missing target is passed on as null, leaving the reference codec to decide.
        if (!FieldCodec<Ref<GameObject>>::Read(e.value("target", Json()), v.calls[i].target, ctx, err)) {
            err = where + "target: " + err;
            return false;
        }
    }
    return true;
}

Json FieldCodec<ActionList>::Write(const ActionList& v) {
    Json a = Json::array();
    for (auto& c : v.calls) {
        Json o = {{"target", FieldCodec<Ref<GameObject>>::Write(c.target)}, {"method", c.method}};
        // Left out when null so that reading it back still lets the event's value through.
        if (!c.args.is_null()) o["args"] = c.args;
        a.push_back(std::move(o));
    }
    return a;
}

}  // namespace qe
