/*
 * Switches a collider area on for as long as a press lasts and matches the animation and sounds to
 * it. The pointer events only forward to PressDown, Released and PointerLeft, which are also
 * registered as ops, so a press can be driven without a pointer. Completing the level plays "win"
 * through a subscription made in Start and dropped in OnDisable.
 */
#include "characters/blovi.hpp"

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Blovi::Describe(qe::Describer<Blovi>& d) {
    d.Field("boxArea", &Blovi::boxArea)
        .Field("anim", &Blovi::anim)
        .Field("Idle", &Blovi::Idle)
        .Field("Spin", &Blovi::Spin)
        .Op("PressDown", &Blovi::PressDown)
        .Op("Released", &Blovi::Released)
        .Op("PointerLeft", &Blovi::PointerLeft)
        .Op("OnCompleteLevel", &Blovi::OnCompleteLevel);
}
QE_REGISTER_COMPONENT(Blovi, "Blovi");

void Blovi::Start() {
    // The area begins off whatever the scene saved, so that only a press turns it on.
    Area(false);
    if (qe::SkeletonAnimation* s = anim.Get()) {
        // Our art is drawn facing the way the mirrored start turned the original's.
        s->flipX = false;
        s->Initialize(true);
    }
    qe::Ref<Blovi> self(this);
    won_.Subscribe([self] {
        if (Blovi* b = self.Get()) b->OnCompleteLevel();
    });
    Play(Idle);
}

void Blovi::OnDisable() {
    won_.Unsubscribe();
}

void Blovi::OnCompleteLevel() {
    Play("win");
}

void Blovi::Play(const std::string& name) {
    if (qe::SkeletonAnimation* s = anim.Get())
        if (qe::AnimationState* st = s->state()) st->SetAnimation(0, name, true);
}

void Blovi::Area(bool on) {
    if (qe::BoxCollider2D* b = boxArea.Get()) b->SetEnabled(on);
}

void Blovi::OnPointerDown(qe::PointerEventData&) {
    PressDown();
}
void Blovi::OnPointerUp(qe::PointerEventData&) {
    Released();
}
void Blovi::OnPointerExit(qe::PointerEventData&) {
    PointerLeft();
}

void Blovi::PressDown() {
    Area(true);
    Play(Spin);
    if (AudioManager* a = AudioManager::Instance) {
        a->PlaySound(a->VW_KP_GP_Blover1);
        a->PlaySound(a->VW_KP_GP_Blover2);
    }
}

// Sliding off ends the press like a release but without the closing sound. If a release still
// follows, it repeats the same two steps harmlessly and adds the sound.
void Blovi::PointerLeft() {
    Area(false);
    Play(Idle);
}

void Blovi::Released() {
    Area(false);
    Play(Idle);
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->VW_KP_GP_Blover3);
}

}  // namespace quillo
