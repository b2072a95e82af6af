/*
 * Keeps a list of the enabled BackClose components and picks the one that answers the back key.
 * OnEnable and OnDisable maintain the list, Top searches it on each call, and Close presses the
 * chosen button if it can act.
 */
#include "play/back_close.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(BackClose, "BackClose");

void BackClose::Describe(qe::Describer<BackClose>& d) {
    d.Field("button", &BackClose::button).Field("priority", &BackClose::priority);
}

std::vector<BackClose*>& BackClose::Shown() {
    static std::vector<BackClose*> shown;
    return shown;
}

void BackClose::OnEnable() {
    Shown().push_back(this);
}

// The list holds raw pointers, so a component must leave it before it is destroyed.
void BackClose::OnDisable() {
    std::erase(Shown(), this);
}

BackClose* BackClose::Top() {
    BackClose* top = nullptr;
    // Of equal priority, the one shown last is on top.
    for (BackClose* b : Shown())
        if (!top || b->priority >= top->priority) top = b;
    return top;
}

bool BackClose::Close() {
    qe::Button* b = button.Get();
    if (!b || !b->gameObject().activeInHierarchy() || !b->isActiveAndEnabled() || !b->IsInteractable())
        return false;
    b->Press();
    return true;
}

}  // namespace quillo
