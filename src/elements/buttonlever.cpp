/*
 * Toggles a gate between two markers, one press at a time. Press takes setTouch away, flips setOn,
 * swaps the On and Off objects, and starts the gears, the lever sound and a tween on the gate.
 * Arrived undoes the running state when the tween completes and gives setTouch back, while Update
 * only turns the gears.
 */
#include "elements/buttonlever.hpp"

#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Buttonlever::Describe(qe::Describer<Buttonlever>& d) {
    d.Field("setOn", &Buttonlever::setOn)
        .Field("setTouch", &Buttonlever::setTouch)
        .Field("posOpen", &Buttonlever::posOpen)
        .Field("posOff", &Buttonlever::posOff)
        .Field("btnCol", &Buttonlever::btnCol)
        .Field("Off", &Buttonlever::Off)
        .Field("On", &Buttonlever::On)
        .Field("Box", &Buttonlever::Box)
        .Field("lever", &Buttonlever::lever)
        .Field("rangCuaR", &Buttonlever::rangCuaR)
        .Field("rangCuaL", &Buttonlever::rangCuaL)
        .Field("rangCuaBox_0", &Buttonlever::rangCuaBox_0)
        .Field("rangCuaBox_1", &Buttonlever::rangCuaBox_1)
        .Field("rangCuaBox_2", &Buttonlever::rangCuaBox_2)
        .Field("forW", &Buttonlever::forW)
        .Op("Press", &Buttonlever::Press);
}
QE_REGISTER_COMPONENT(Buttonlever, "Buttonlever");

void Buttonlever::Start() {
    for (auto* part : {&btnCol, &Box, &posOff, &posOpen}) LevelParts::Keep(part->Get(), transform());
    gears_.forward = {rangCuaR, rangCuaBox_0, rangCuaBox_2};
    gears_.backward = {rangCuaL, rangCuaBox_1};
}

void Buttonlever::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void Buttonlever::Press() {
    if (!setTouch) return;
    setTouch = false;
    qe::GameObject* gate = lever.Get();
    // A tween still running on the gate would compete with the new one for its position.
    if (gate) qe::Tweens::Kill(qe::TweenTarget(gate->transform()));
    if (AudioManager* am = AudioManager::Instance) {
        am->PlaySound(am->soundbtnLive);
        am->muteAudioLever(true);
    }
    qe::GameObject* target;
    // setOn holds the state the gate is heading for once this block is done. From false, a press
    // sets it to true, forW to -1 and the target to posOpen; the next press reverses all three.
    if (setOn) {
        forW = 1;
        setOn = false;
        target = posOff.Get();
    } else {
        forW = -1;
        setOn = true;
        target = posOpen.Get();
    }
    if (qe::GameObject* o = Off.Get()) o->SetActive(!setOn);
    if (qe::GameObject* o = On.Get()) o->SetActive(setOn);
    gears_.Begin(forW);
    // With nothing to move there is no tween to report the end, so the move finishes at once;
    // otherwise the gears would keep running and setTouch would stay false.
    if (!gate || !target) {
        Arrived();
        return;
    }
    // The tween may outlive the button, so the callback holds a Ref and checks it instead of using
    // a raw pointer.
    qe::Ref<Buttonlever> self(this);
    qe::Tweens::Move(gate->transform(), target->transform().position(), kMoveTime)->OnComplete([self] {
        if (Buttonlever* b = self.Get()) b->Arrived();
    });
}

void Buttonlever::Arrived() {
    gears_.Stop();
    if (AudioManager* am = AudioManager::Instance) am->muteAudioLever(false);
    setTouch = true;
}

void Buttonlever::Update() {
    gears_.Advance(qe::Time::deltaTime());
}

// Disabling in the middle of a move must end the lever sound here, as Arrived may come later or
// not at all.
void Buttonlever::OnDisable() {
    if (AudioManager* am = AudioManager::Instance) am->muteAudioLever(false);
}

}  // namespace quillo
