#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Leaving the shop: back to the scene "SceneBack" names (1 home, 3 map),
// which is then 1 again. The heart clock is saved first.
class SceneBack final : public qe::Component {
public:
    void Back();
    // The scene to go back to for a stored value; anything but 3 is the home screen.
    static int Target(int stored);
    static void Describe(qe::Describer<SceneBack>& d);
};

}  // namespace quillo
