#include "elements/lever.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void lever::Describe(qe::Describer<lever>& d) {
    d.Field("type", &lever::type)
        .Field("typebtn", &lever::typebtn)
        .Field("Lever", &lever::Lever)
        .Field("setDown", &lever::setDown)
        .Field("touch", &lever::touch)
        .Field("elevator", &lever::elevator)
        .Field("up", &lever::up)
        .Field("down", &lever::down)
        .Field("rangCua_R", &lever::rangCua_R)
        .Field("rangCua_L", &lever::rangCua_L)
        .Field("rangCuaBox_0", &lever::rangCuaBox_0)
        .Field("rangCuaBox_1", &lever::rangCuaBox_1)
        .Field("rangCuaBox_2", &lever::rangCuaBox_2)
        .Field("forW", &lever::forW);
}
QE_REGISTER_COMPONENT(lever, "lever");

void lever::Start() {
    setDown = true;
    touch = false;
    gears_.forward = {rangCua_R, rangCuaBox_0, rangCuaBox_2};
    gears_.backward = {rangCua_L, rangCuaBox_1};
}

void lever::OnPointerDown(qe::PointerEventData& e) {
    pressed_ = !touch;
    if (!touch) point = e.position;
}

void lever::OnPointerUp(qe::PointerEventData& e) {
    // A finger put down during a run and lifted after it ends has no swipe
    // start of its own; measuring it from the last one would act at random.
    if (!pressed_) return;
    pressed_ = false;
    Release(e.position);
}

void lever::Release(qe::Vec2 at) {
    if (touch) return;
    touch = true;
    // Along the lever's axis, with up positive as a player reads a swipe.
    const float d = type == typelever::Y ? point.y - at.y : at.x - point.x;
    // A finger never lifts exactly where it landed: a move shorter than the
    // drag threshold is a tap.
    qe::InputSystem* input = qe::InputSystem::Instance();
    const float tap = input ? input->dragThreshold : 10.0f;
    bool raise;
    if (std::fabs(d) < tap) {
        raise = setDown;
    } else {
        const bool positiveRaises = type == typelever::X && typebtn == typeButton::Down;
        raise = (d > 0) == positiveRaises;
    }
    if (raise != setDown) {
        touch = false;  // already there: take the next swipe at once
        return;
    }
    Run(raise);
}

void lever::Run(bool raise) {
    forW = raise ? -1 : 1;
    gears_.Begin(forW);
    if (AudioManager* am = AudioManager::Instance) {
        am->PlaySound(am->soundGat);
        am->muteAudioLever(true);
    }
    CancelInvoke("LeverSoundOff");
    Invoke("LeverSoundOff", kSoundTime, [] {
        if (AudioManager* am = AudioManager::Instance) am->muteAudioLever(false);
    });
    qe::Ref<lever> self(this);
    auto arriveHandle = [self, raise] {
        lever* l = self.Get();
        if (!l) return;
        qe::GameObject* target = (raise ? l->up : l->down).Get();
        qe::GameObject* el = l->elevator.Get();
        if (!target || !el) {
            l->Arrived(raise);
            return;
        }
        qe::Tweens::LocalMove(el->transform(), target->transform().localPosition(), kElevatorTime)
            ->OnComplete([self, raise] {
                if (lever* l2 = self.Get()) l2->Arrived(raise);
            });
    };
    if (qe::GameObject* handle = Lever.Get()) {
        qe::Tweens::LocalRotate(handle->transform(), raise ? kRaisedAngle : 0.0f, kHandleTime)
            ->OnComplete(arriveHandle);
    } else {
        arriveHandle();
    }
}

void lever::Arrived(bool raise) {
    gears_.Stop();
    setDown = !raise;
    touch = false;
}

void lever::Update() {
    gears_.Advance(qe::Time::deltaTime());
}

void lever::OnDisable() {
    if (AudioManager* am = AudioManager::Instance) am->muteAudioLever(false);
}

}  // namespace quillo
