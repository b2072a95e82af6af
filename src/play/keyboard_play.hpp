#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
}

namespace quillo {

// Desktop keys in a level: the arrow keys (or A and D) walk the controlled
// figure as the walk buttons do, Space presses the action button. Holding a
// key keeps walking after a landing, where a touch would have to press again.
class KeyboardPlay final : public qe::Component {
public:
    qe::Ref<qe::Button> actionButton;

    void Update() override;
    void OnDisable() override;
    // -1 left, 1 right, 0 for none or both.
    static int HeldDirection();

    static void Describe(qe::Describer<KeyboardPlay>& d);

private:
    int walking_ = 0;
};

}  // namespace quillo
