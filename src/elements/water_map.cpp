/*
 * Tracks which bodies are in the water and handles each one on its first contact only. Enter and
 * exit resolve a collider to its body the same way and count colliders per body in inside_; a new
 * entry brings the splash, and drowning if the figure is alive and no swimmer.
 */
#include "elements/water_map.hpp"

#include <algorithm>

#include "characters/character_base.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "play/controll_gameplay.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void WaterMap::Describe(qe::Describer<WaterMap>&) {}
QE_REGISTER_COMPONENT(WaterMap, "WaterMap");

namespace {
CharacterBase* FigureOf(qe::Collider2D& c) {
    if (qe::Rigidbody2D* rb = c.attachedRigidbody())
        if (auto* f = rb->gameObject().GetComponent<CharacterBase>()) return f;
    return c.gameObject().GetComponentInParent<CharacterBase>();
}
// Enter and exit must both get the same object from here, or the count would not return to zero.
// Without a figure, the attached body's object stands for the collider, then the collider's own
// object.
qe::GameObject& BodyOf(qe::Collider2D& c, CharacterBase* figure) {
    if (figure) return figure->gameObject();
    if (qe::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}
}  // namespace

void WaterMap::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::player)) return;
    CharacterBase* figure = FigureOf(other);
    qe::GameObject& body = BodyOf(other, figure);
    // Clears entries whose object is gone, since those may not have had their exits counted.
    std::erase_if(inside_, [](const Inside& i) { return !i.figure; });
    auto it =
        std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.figure == &body; });
    if (it != inside_.end()) {
        ++it->colliders;
        return;
    }
    inside_.push_back({qe::Ref<qe::GameObject>(&body), 1});

    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->VW_KP_GP_WaterGD);
    // These cases have had their splash and stay listed in inside_, but are not drowned.
    if (!figure || figure->IconSkin == kSwimmerSkin || !figure->Alive) return;
    if (qe::Rigidbody2D* rb = figure->Rig.Get()) rb->mass = kDrownedMass;
    figure->Alive = false;
    // The hero's own "die" completion takes the heart and opens the lose popup.
    figure->PlayAnim("die", false);
    if (ControllGameplay::Instance) ControllGameplay::Instance->chooseMain();
}

void WaterMap::OnTriggerExit2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::player)) return;
    qe::GameObject& body = BodyOf(other, FigureOf(other));
    auto it =
        std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.figure == &body; });
    // With two colliders the count runs 1, 2, 1, 0, and only the last step erases the entry, so
    // the next contact counts as a fresh entry.
    if (it != inside_.end() && --it->colliders <= 0) inside_.erase(it);
}

}  // namespace quillo
