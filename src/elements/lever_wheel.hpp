#pragma once
#include "elements/wheel_drag.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A wheel the player turns in circles to place a platform between its `down`
// and `up` markers, in proportion to the turn: four turns of the finger take
// it from end to end. It starts at the turn that matches where the template
// put the platform.
class Lever_wheel final : public qe::Component {
public:
    static constexpr float kTurnFactor = 0.5f;
    static constexpr float kFullTurn = 720.0f;

    float minAngle = 0;
    float maxAngle = kFullTurn;
    qe::Ref<qe::GameObject> up, down;
    float disAB = 0;
    qe::Ref<qe::GameObject> Lever;  // the platform
    float disALeverB = 0;
    float tlLever = 0;
    qe::Ref<qe::GameObject> Steering_wheel;
    qe::Ref<qe::GameObject> rangCuaR, rangCuaL, rangCuaBox_0, rangCuaBox_1, rangCuaBox_2;
    qe::Ref<qe::GameObject> Box, Lever_Main;
    float wheelAngle = 0;
    float wheelPrevAngle = 0;
    float temptime = 0;

    void Start() override;
    void OnDisable() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

    static void Describe(qe::Describer<Lever_wheel>& d);

private:
    void Follow(qe::Vec2 pointer);
    void Redraw();
    WheelDrag drag_;
};

}  // namespace quillo
