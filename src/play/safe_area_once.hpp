#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Fits a dialog's rectangle into the screen's safe area (outside notches and
// rounded corners) once, when it is created; later changes are not followed.
class SafeAreaOnce final : public qe::Component {
public:
    // A strip anchored to the screen's top keeps its size and moves below the notch instead of
    // stretching over the whole safe area.
    bool topOnly = false;

    void Awake() override;
    static void Describe(qe::Describer<SafeAreaOnce>& d) { d.Field("topOnly", &SafeAreaOnce::topOnly); }
};

}  // namespace quillo
