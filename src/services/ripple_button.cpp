/*
 * Turns pointer events into a press animation and a click action. Pointer down starts a sequence
 * that shrinks the object frame by frame, pointer up cancels it and restores the base scale, and a
 * click runs the action list unless the button is disabled or used up. Enabling the component
 * makes it usable again.
 */
#include "services/ripple_button.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/time/time.hpp"

namespace quillo {

void RippleButton::Describe(qe::Describer<RippleButton>& d) {
    d.Field("invokeOnce", &RippleButton::invokeOnce)
        .Field("activeScale", &RippleButton::activeScale)
        .Field("interactable", &RippleButton::interactable)
        .Field("onClick", &RippleButton::onClick)
        .Field("invoked", &RippleButton::invoked)
        .Op("ResetInvokeState", &RippleButton::ResetInvokeState);
}
QE_REGISTER_COMPONENT(RippleButton, "RippleButton");

void RippleButton::Awake() {
    activeScale = 0.9f;
    baseScale = {1, 1, 1};
}

void RippleButton::Start() {
    activeScale = 0.9f;
    baseScale = {1, 1, 1};
}

void RippleButton::OnEnable() { invoked = false; }

void RippleButton::OnPointerDown(qe::PointerEventData&) {
    if (!interactable) return;
    // A second press must end the running shrink first, or two sequences would write the same
    // scale.
    StopSequence(shrink_);
    shrink_ = StartSequence(Shrink());
}

qe::Sequence RippleButton::Shrink() {
    float t = 0;
    const qe::Vec3 target = baseScale * activeScale;
    while (true) {
        t += qe::Time::deltaTime();
        // The clamp lands a late frame exactly on the target: with a pressed scale of 0.9, 0.05 s
        // gives 0.5 and scale 0.95, while 0.2 s gives 1 and scale 0.9.
        float p = std::clamp(t / ZoomOutTime, 0.0f, 1.0f);
        transform().SetLocalScale(baseScale + (target - baseScale) * p);
        if (t >= ZoomOutTime) break;
        co_await qe::NextFrame();
    }
}

void RippleButton::OnPointerUp(qe::PointerEventData&) {
    // Stopped before the scale is restored, or the shrink's next frame would overwrite it.
    // interactable is not checked, so a button disabled in mid-press still springs back.
    StopSequence(shrink_);
    transform().SetLocalScale(baseScale);
}

void RippleButton::OnPointerClick(qe::PointerEventData&) {
    // invoked is set by each click that gets through, but it blocks later ones only when
    // invokeOnce is on.
    if (!interactable || (invokeOnce && invoked)) return;
    onClick.Invoke();
    invoked = true;
}

}  // namespace quillo
