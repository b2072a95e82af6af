/*
 * Counts water droplets leaving the sensor and plays one sound when the threshold is reached.
 * Start arms setSound, and it is cleared either by the sound itself or by the event that OnEnable
 * subscribes to.
 */
#include "elements/water_spawn.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "play/parent_in_game.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void WaterSpawn::Describe(qe::Describer<WaterSpawn>& d) {
    d.Field("countWater", &WaterSpawn::countWater)
        .Field("colider", &WaterSpawn::colider)
        .Field("setSound", &WaterSpawn::setSound)
        .Op("OffSoundWater", &WaterSpawn::OffSoundWater);
}
QE_REGISTER_COMPONENT(WaterSpawn, "WaterSpawn");

void WaterSpawn::Start() {
    // A level left before this first frame stays silent.
    setSound = !silenced_;
    countWater = 0;
    if (ParentInGame::Instance) ParentInGame::Instance->setParent(&gameObject());
}

void WaterSpawn::OnEnable() {
    soundOff_ = Keysave::ac_SoundWaterOff().Add([this] { OffSoundWater(); });
}

void WaterSpawn::OnDisable() {
    // The handler captures this, so it must not stay subscribed once the component is disabled.
    Keysave::ac_SoundWaterOff().Remove(soundOff_);
    soundOff_ = 0;
}

void WaterSpawn::OffSoundWater() {
    // Kept apart from setSound because Start overwrites that one; this flag carries an earlier
    // call over into it.
    silenced_ = true;
    setSound = false;
}

void WaterSpawn::OnTriggerExit2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::water)) return;
    // Only water that flows out counts, not droplets switched off or torn down with the level.
    const qe::GameObject& drop = other.gameObject();
    if (!isActiveAndEnabled() || !drop.activeInHierarchy() || drop.IsDestroyQueued()) return;
    ++countWater;
    // Drops 1 to 7 stop here and the eighth goes on, provided setSound still holds.
    if (countWater < kDropsForSound || !setSound) return;
    // Cleared before the collider is switched off, so any exit that this causes cannot play the
    // sound again.
    setSound = false;
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundWaterDrop);
    if (qe::CircleCollider2D* c = colider.Get()) c->SetEnabled(false);
}

}  // namespace quillo
