#pragma once
#include "elements/gear_run.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A lever handle the player swipes to run an elevator platform between its
// `down` and `up` markers (which share the platform's parent). A vertical
// lever (`Y`) reads swipes up and down, a horizontal one (`X`) left and right;
// a tap toggles. While a run lasts (handle 1 s, platform 2 s) input is ignored;
// a swipe towards where the platform already is does nothing and the lever
// takes the next one at once. The gear wheels turn while it runs.
class lever final : public qe::Component {
public:
    enum class typelever { Y = 0, X = 1 };
    enum class typeButton { Up = 0, Down = 1 };

    static constexpr float kHandleTime = 1.0f;    // seconds
    static constexpr float kElevatorTime = 2.0f;  // seconds
    static constexpr float kSoundTime = 3.0f;     // seconds the lever loop is heard
    static constexpr float kRaisedAngle = 90.0f;  // handle, degrees

    typelever type = typelever::Y;
    typeButton typebtn = typeButton::Up;
    qe::Ref<qe::GameObject> Lever;  // the handle
    qe::Vec2 point;
    bool setDown = true;
    bool touch = false;
    qe::Ref<qe::GameObject> elevator, up, down;
    qe::Ref<qe::GameObject> rangCua_R, rangCua_L, rangCuaBox_0, rangCuaBox_1, rangCuaBox_2;
    int forW = 1;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

    // What a release at `at` (screen pixels) after a press at `point` does.
    void Release(qe::Vec2 at);
    // Whether the lever is running (handle or platform moving).
    bool running() const { return touch; }

    static void Describe(qe::Describer<lever>& d);

private:
    void Run(bool raise);
    void Arrived(bool raise);
    GearRun gears_;
    bool pressed_ = false;  // a press landed while the lever was free
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::lever::typelever, "Y", "X");
QE_ENUM_NAMES(quillo::lever::typeButton, "Up", "Down");
