#pragma once
#include <functional>

#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"

namespace quillo {

class CanvasManager;

// One subscription to the hub's onCompleteLevel, removed from the hub it was
// added to (a later hub's ids belong to other handlers). Subscribing again
// replaces the earlier subscription, so a handler is never added twice.
class CompleteLevelHook final {
public:
    CompleteLevelHook() = default;
    CompleteLevelHook(const CompleteLevelHook&) = delete;
    CompleteLevelHook& operator=(const CompleteLevelHook&) = delete;
    ~CompleteLevelHook() { Unsubscribe(); }

    // Does nothing when there is no hub. The handler must not outlive what it
    // calls: capture a Ref of the component, not a raw pointer.
    void Subscribe(std::function<void()> handler);
    void Unsubscribe();
    bool subscribed() const;

private:
    qe::Ref<CanvasManager> hub_;
    qe::Event<>::Id id_ = 0;
};

}  // namespace quillo
