#pragma once
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A tutorial step's detector: reports when a figure, a star or a carrier
// enters its trigger area, when an enemy leaves it, or when a control of the
// level calls _action (a ClickConlider pointing here). Hidden until its step
// shows, so only the current step can fire.
class actionToturial final : public qe::Component {
public:
    std::function<void()> a;

    void _action();
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<actionToturial>& d);
};

}  // namespace quillo
