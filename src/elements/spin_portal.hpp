#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace quillo {

// One of a pair of spinning holes: any body but the ground that falls in is
// put at `positionOut` at once. The partner stays disarmed for half a second
// after each arrival, so what arrives is not sent straight back.
class SpinPortal final : public qe::Component {
public:
    static constexpr float kRearm = 0.5f;  // seconds

    qe::Ref<SpinPortal> positionOut;
    bool activeSpin = true;
    qe::SequenceHandle activeSpinOut;

    void OnEnable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<SpinPortal>& d);

private:
    qe::Sequence Rearm(qe::Ref<SpinPortal> partner);
};

}  // namespace quillo
