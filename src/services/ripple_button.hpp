/*
 * Declares a pressable button whose settings and click state are public, while the handle of the
 * running shrink stays private so that a new press or a release can stop it.
 */
#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/ui/action_list.hpp"

namespace quillo {

// A menu button that shrinks while pressed and may act only once per enable.
class RippleButton final : public qe::Component {
public:
    static constexpr float ZoomOutTime = 0.1f;
    static constexpr float ZoomInTime = 0.1f;

    // When set, clicks after the first are ignored until OnEnable or ResetInvokeState clears
    // invoked.
    bool invokeOnce = false;
    float activeScale = 0.9f;
    bool interactable = true;
    qe::ActionList onClick;
    bool invoked = false;
    // Scale restored on release, and multiplied by activeScale to get the pressed size.
    qe::Vec3 baseScale{1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void ResetInvokeState() { invoked = false; }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;
    void OnPointerClick(qe::PointerEventData& e) override;
    static void Describe(qe::Describer<RippleButton>& d);

private:
    qe::Sequence Shrink();
    qe::SequenceHandle shrink_;
};

}  // namespace quillo
