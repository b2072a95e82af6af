#include "elements/lava_spawn.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void LavaSpawn::Describe(qe::Describer<LavaSpawn>& d) {
    d.Field("countWater", &LavaSpawn::countWater)
        .Field("countLava", &LavaSpawn::countLava)
        .Field("setSound", &LavaSpawn::setSound)
        .Field("colider", &LavaSpawn::colider);
}
QE_REGISTER_COMPONENT(LavaSpawn, "LavaSpawn");

void LavaSpawn::StopCounting() {
    if (qe::BoxCollider2D* c = colider.Get()) c->SetEnabled(false);
}

void LavaSpawn::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag(Keysave::water)) return;
    ++countWater;
    if (countWater < kWaterForHiss || setSound) return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundWaterColiderLava);
    setSound = true;
    StopCounting();
}

void LavaSpawn::OnTriggerExit2D(qe::Collider2D& other) {
    if (!isActiveAndEnabled() || !other.gameObject().CompareTag(Keysave::lava)) return;
    // Lava quenched by water is switched off in place, and lava torn down with
    // the level stays where it is: neither has drained away.
    const qe::GameObject& drop = other.gameObject();
    if (!drop.activeInHierarchy() || drop.IsDestroyQueued()) return;
    if (++countLava >= kLavaDrained) StopCounting();
}

}  // namespace quillo
