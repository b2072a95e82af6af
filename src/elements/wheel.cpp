/*
 * Turns pointer movement into a wheel angle and passes it on to the bridge in proportion. Start
 * fixes the wheel's range, a press sets the reference point, and drag and release both go through
 * Follow, which lets drag_ do the sum and then redraws.
 */
#include "elements/wheel.hpp"

#include <cmath>

#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/pointer_event_data.hpp"

namespace quillo {

void Wheel::Describe(qe::Describer<Wheel>& d) {
    d.Field("minAngle", &Wheel::minAngle)
        .Field("maxAngle", &Wheel::maxAngle)
        .Field("targetAngle", &Wheel::targetAngle)
        .Field("Steering_wheel", &Wheel::Steering_wheel)
        .Field("bridge_Main", &Wheel::bridge_Main)
        .Field("wheelAngle", &Wheel::wheelAngle)
        .Field("wheelPrevAngle", &Wheel::wheelPrevAngle);
}
QE_REGISTER_COMPONENT(Wheel, "Wheel");

void Wheel::Start() {
    if (!std::isfinite(targetAngle) || std::fabs(targetAngle) > 3600) {
        qe::LogError("Wheel \"" + gameObject().name + "\": targetAngle out of range, using 90");
        targetAngle = 90;
    }
    // Replaces any maxAngle set beforehand. A targetAngle of 90 gives (1 + 1) * 360 = 720 and 45
    // gives 540; a negative target gives the same range but turns the bridge the other way.
    maxAngle = (std::fabs(targetAngle) / 90.0f + 1.0f) * 360.0f;
    LevelParts::Keep(bridge_Main.Get(), transform());
    drag_.factor = 1.0f;
}

void Wheel::OnPointerDown(qe::PointerEventData& e) {
    // The centre is read once per press, and later moves measure against it.
    drag_.Press(qe::InputSystem::ScreenPointOf(gameObject()), e.position);
    wheelPrevAngle = drag_.wheelPrevAngle;
}

void Wheel::OnDrag(qe::PointerEventData& e) {
    Follow(e.position);
}

void Wheel::OnPointerUp(qe::PointerEventData& e) {
    Follow(e.position);
}

void Wheel::Follow(qe::Vec2 pointer) {
    // The component's fields are the master copy, so a wheelAngle changed elsewhere is picked up
    // by the next move.
    drag_.minAngle = minAngle;
    drag_.maxAngle = maxAngle;
    drag_.wheelAngle = wheelAngle;
    drag_.Move(pointer);
    wheelAngle = drag_.wheelAngle;
    wheelPrevAngle = drag_.wheelPrevAngle;
    Redraw();
}

void Wheel::Redraw() {
    if (qe::GameObject* go = Steering_wheel.Get()) go->transform().SetLocalRotation(-wheelAngle);
    // With target 90 and range 720, a wheel at 360 puts the bridge at 45 degrees.
    if (qe::GameObject* go = bridge_Main.Get())
        go->transform().SetLocalRotation(maxAngle > 0 ? wheelAngle * targetAngle / maxAngle : 0);
}

}  // namespace quillo
