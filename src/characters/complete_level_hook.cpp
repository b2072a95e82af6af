/*
 * Hangs a single handler on the hub's level-complete event and takes it off again; Subscribe drops
 * the old handler first, even when no hub exists for the new one.
 */
#include "characters/complete_level_hook.hpp"

#include "play/canvas_manager.hpp"

namespace quillo {

void CompleteLevelHook::Subscribe(std::function<void()> handler) {
    Unsubscribe();
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub) return;
    hub_.Reset(hub);
    id_ = hub->onCompleteLevel.Add(std::move(handler));
}

void CompleteLevelHook::Unsubscribe() {
    if (CanvasManager* hub = hub_.Get()) hub->onCompleteLevel.Remove(id_);
    hub_.Reset();
}

bool CompleteLevelHook::subscribed() const {
    return bool(hub_);
}

}  // namespace quillo
