/*
 * Answers a press with a sound, a sprite change and the hub's SetGravityScale event. Pointer
 * events forward to Press and Unpress, which are also described as operations, so both routes
 * behave alike. Awake looks up the renderer first; without one, the sound and the event still
 * happen.
 */
#include "elements/gravitation_button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "play/canvas_manager.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void Gravitation_button::Describe(qe::Describer<Gravitation_button>& d) {
    d.Field("SpriteDefault", &Gravitation_button::SpriteDefault)
        .Field("SpriteActive", &Gravitation_button::SpriteActive)
        .Op("Press", &Gravitation_button::Press)
        .Op("Unpress", &Gravitation_button::Unpress);
}
QE_REGISTER_COMPONENT(Gravitation_button, "Gravitation_button");

void Gravitation_button::Awake() {
    spriteRenderer.Reset(gameObject().GetComponent<qe::SpriteRenderer>());
}

void Gravitation_button::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void Gravitation_button::OnPointerUp(qe::PointerEventData&) {
    Unpress();
}

void Gravitation_button::Press() {
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->ZQ_GP_Button_magic);
    qe::SpriteRenderer* r = spriteRenderer.Get();
    if (r && !SpriteActive.empty()) r->SetSprite(SpriteActive);
    if (CanvasManager* hub = CanvasManager::Instance; hub && !hub->SetGravityScale.Empty())
        hub->SetGravityScale.Invoke();
    // Unpress restores the sprite but not the flip, so the picture stays turned over after one
    // press and is upright again after two.
    if (r) r->flipY = !r->flipY;
}

void Gravitation_button::Unpress() {
    qe::SpriteRenderer* r = spriteRenderer.Get();
    if (r && !SpriteDefault.empty()) r->SetSprite(SpriteDefault);
}

}  // namespace quillo
