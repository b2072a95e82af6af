/*
 * Toggles setOn on each accepted press and slides the door to the marker for the new state.
 * setTouch is the lock: Press clears it, and the end of the slide sets it again.
 */
#include "elements/door_btn.hpp"

#include "elements/level_parts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/tween/tweens.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void DoorBtn::Describe(qe::Describer<DoorBtn>& d) {
    d.Field("setOn", &DoorBtn::setOn)
        .Field("door", &DoorBtn::door)
        .Field("posOpen", &DoorBtn::posOpen)
        .Field("posOff", &DoorBtn::posOff)
        .Field("setTouch", &DoorBtn::setTouch)
        .Field("On", &DoorBtn::On)
        .Field("Off", &DoorBtn::Off)
        .Field("Box", &DoorBtn::Box)
        .Op("Press", &DoorBtn::Press);
}
QE_REGISTER_COMPONENT(DoorBtn, "DoorBtn");

void DoorBtn::Awake() {
    // Whatever the two registered fields held before, the button starts in the off state and takes
    // presses.
    setTouch = true;
    setOn = false;
    buttonCollider.Reset(gameObject().GetComponent<qe::CircleCollider2D>());
    if (qe::CircleCollider2D* c = buttonCollider.Get()) c->radius = kButtonRadius;
}

void DoorBtn::Start() {
    for (auto* part : {&posOpen, &Box, &posOff, &door}) LevelParts::Keep(part->Get(), transform());
}

void DoorBtn::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void DoorBtn::Press() {
    if (!setTouch) return;
    setTouch = false;
    qe::GameObject* d = door.Get();
    // An earlier tween on the door would compete with the new slide for its position.
    if (d) qe::Tweens::Kill(qe::TweenTarget(d->transform()));
    setOn = !setOn;
    if (qe::GameObject* o = Off.Get()) o->SetActive(!setOn);
    if (qe::GameObject* o = On.Get()) o->SetActive(setOn);
    // setOn has already been flipped, so the first press, from false to true, heads for posOpen.
    qe::GameObject* target = (setOn ? posOpen : posOff).Get();
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->soundbtnLive);
    if (!d || !target) {
        setTouch = true;  // a template without its door: keep taking presses
        return;
    }
    // The slide may outlast the button, so the callback holds a reference and checks it before
    // unlocking.
    qe::Ref<DoorBtn> self(this);
    qe::Tweens::Move(d->transform(), target->transform().position(), kMoveTime)->OnComplete([self] {
        if (DoorBtn* b = self.Get()) b->setTouch = true;
    });
}

}  // namespace quillo
