#pragma once
#include "elements/gear_run.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A button that sends a gate between two world markers, `posOff` (where the
// template puts it) and `posOpen`, in 2 s, turning the gear wheels and
// sounding the lever loop while it moves. Presses during a move are ignored.
class Buttonlever final : public qe::Component {
public:
    static constexpr float kMoveTime = 2.0f;  // seconds

    bool setOn = false;
    bool setTouch = true;
    qe::Ref<qe::GameObject> posOpen, posOff, btnCol, Off, On, Box;
    qe::Ref<qe::GameObject> lever;  // the gate
    qe::Ref<qe::GameObject> rangCuaR, rangCuaL, rangCuaBox_0, rangCuaBox_1, rangCuaBox_2;
    int forW = 1;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;

    void Press();
    static void Describe(qe::Describer<Buttonlever>& d);

private:
    void Arrived();
    GearRun gears_;
};

}  // namespace quillo
