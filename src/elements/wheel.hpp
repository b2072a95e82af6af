#pragma once
#include "elements/wheel_drag.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A wheel the player turns in circles to rotate a bridge in proportion: at
// the wheel's full turn the bridge stands at `targetAngle` degrees. A quarter
// turn of the bridge takes two turns of the wheel.
class Wheel final : public qe::Component {
public:
    float minAngle = 0;
    float maxAngle = 720;
    float targetAngle = 90;
    qe::Ref<qe::GameObject> Steering_wheel;
    qe::Ref<qe::GameObject> bridge_Main;
    float wheelAngle = 0;
    float wheelPrevAngle = 0;

    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

    static void Describe(qe::Describer<Wheel>& d);

private:
    void Follow(qe::Vec2 pointer);
    void Redraw();
    WheelDrag drag_;
};

}  // namespace quillo
