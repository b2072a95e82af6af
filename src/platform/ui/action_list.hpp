#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// A list of actions run by UI events. Scene files give records
//   {"target": <object id>, "method": "Type.Operation", "args": [...]}
// resolved through the type registry ("GameObject.SetActive" [bool] works on
// the object itself); code adds std::function listeners. A record without
// args receives the event's value (a slider's value) when there is one.
class ActionList {
  public:
    struct Call {
        Ref<GameObject> target;
        std::string method;
        Json args;  // null: none, or the event's value
    };
    std::vector<Call> calls;

    int AddListener(std::function<void()> fn);
    int AddListener(std::function<void(float)> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke() const;
    void Invoke(float value) const;

  private:
    void Run(const Json* value, float v) const;
    struct Listener {
        int id;
        std::function<void()> plain;
        std::function<void(float)> withValue;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

template <>
struct FieldCodec<ActionList> {
    static const char* Kind() { return "actions"; }
    static bool Read(const Json& j, ActionList& v, LoadContext& ctx, std::string& err);
    static Json Write(const ActionList& v);
};

}  // namespace qe
