#include "elements/lava_manager.hpp"

#include "elements/stone_glow.hpp"
#include "elements/water_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void LavaManager::Describe(qe::Describer<LavaManager>& d) {
    d.Field("Alive", &LavaManager::Alive)
        .Field("Fire", &LavaManager::Fire)
        .Field("Stone", &LavaManager::Stone);
}
QE_REGISTER_COMPONENT(LavaManager, "LavaManager");

// A droplet switched off (quenched by water, or by anything else) never turns later.
void LavaManager::OnDisable() {
    Alive = false;
}

void LavaManager::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!Alive || !other.gameObject().CompareTag(Keysave::stone_hot)) return;
    Alive = false;
    if (qe::GameObject* f = Fire.Get()) f->SetActive(false);
    if (qe::GameObject* s = Stone.Get()) s->SetActive(true);
    StartSequence(TurnToStone());
}

void LavaManager::Retag(const char* tag, int rootLayer, int stoneLayer) {
    gameObject().tag = tag;
    gameObject().SetLayer(rootLayer);
    if (qe::GameObject* s = Stone.Get()) {
        s->tag = tag;
        s->SetLayer(stoneLayer);
    }
}

// The droplet's own circle drops out of the stone layers at once (it only
// rests on the ground from now on); the stone child carries the stone.
qe::Sequence LavaManager::TurnToStone() {
    Retag(Keysave::stone_hot, WaterManager::kTurnedLavaLayer, WaterManager::kHotStoneLayer);
    StoneGlow(Stone.Get());
    co_await qe::WaitSeconds(WaterManager::kHotSeconds);
    Retag(Keysave::stone, WaterManager::kTurnedLavaLayer, WaterManager::kCooledStoneLayer);
}

}  // namespace quillo
