#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A blinking tap cue: `click` is hidden and shown every 0.3 s.
class clickAnim final : public qe::Component {
public:
    static constexpr float kHalfPeriod = 0.3f;

    qe::Ref<qe::GameObject> click;

    void OnEnable() override;
    void Start() override;

    static void Describe(qe::Describer<clickAnim>& d);

private:
    qe::Sequence Blink();
    bool started_ = false;
};

}  // namespace quillo
