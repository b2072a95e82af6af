#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
}

namespace quillo {

// The frame-time overlay: a smoothed frame time and rate at the top left.
// Off unless the setting render.show_fps is true; F2 toggles it in a window.
class Fps final : public qe::Component {
public:
    static Fps* Instance;

    qe::Ref<qe::Text> label;
    float s = 0;  // smoothed unscaled frame time
    bool shown = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Toggle();
    static void Describe(qe::Describer<Fps>& d);

private:
    bool duplicate_ = false;
    bool keyWasDown_ = false;
};

}  // namespace quillo
