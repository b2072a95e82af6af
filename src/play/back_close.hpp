#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
}

namespace quillo {

// Marks a popup or screen for the back key (Escape, Android's back button):
// while it is shown, back presses its button as a tap would (a popup's close,
// a level's pause button, the map's way home). One whose button is missing,
// hidden or not interactable (the win popup's end animation, the no-network
// notice, a transition) swallows back, so nothing underneath reacts. Screens
// take negative priorities, popups positive ones.
class BackClose final : public qe::Component {
public:
    qe::Ref<qe::Button> button;
    int priority = 0;  // the higher of two shown popups is on top

    void OnEnable() override;
    void OnDisable() override;
    // The shown popup on top, or null.
    static BackClose* Top();
    // Presses the button when it can act; false when it cannot.
    bool Close();

    static void Describe(qe::Describer<BackClose>& d);

private:
    static std::vector<BackClose*>& Shown();
};

}  // namespace quillo
