#include "elements/water_manager.hpp"

#include "elements/stone_glow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/time/random.hpp"
#include "progress/keysave.hpp"

namespace quillo {

// Liquid layers (the "physics" section of assets/settings.json). A droplet is
// a dynamic circle body plus a slightly larger sensor; its children carry the
// look and, for the stone, a second solid circle. Pairs are kept to what the
// rules read, because every sensor pair is paid for on every step:
//
//   layer               solid fixtures touch           sensors pair with
//   Water 4             everything                     Lava (quench)
//   Lava 13             everything                     HotStone (turning), Character
//   LiquidSensor 5      nothing                        Water, Lava (bodies only)
//   DeepWater 6         nothing                        Character, DeadFigure
//   HotStone 20         Default, Ground, Character,    nothing
//   CooledStone 19        Water, Lava, both stones
//   DeadFigure 16       Default, Ground, DeepWater     Default, Ground, DeepWater
//   PulledPin 14        nothing                        nothing
//
// - No droplet sensor pairs with another droplet's sensor, and water sensors
//   never see water: a pool of water costs only body contacts.
// - Water sensors see lava bodies: the quench. Lava sensors see layer 20: the
//   hot stone spreading; cooled stone (19) is outside their mask, so it can
//   never turn lava and costs no pairs either. Lava sensors also see
//   characters, so a figure whose sensor misses a droplet still burns.
// - Areas (Liquid, the two sound sensors) pair with droplet bodies only, so
//   each droplet enters and leaves an area exactly once.
// - Stones rest on the ground, stop figures and hold liquids; their own
//   sensors (a turned water droplet keeps its) pair with nothing.
// - A turned lava droplet's body sits on 16 and only rests on the ground; its
//   stone child (20, later 19) does the stone's work.
// - A pulled pin (14) slides through every droplet; a sound sensor moved
//   there when its level goes stops counting.

void WaterManager::Describe(qe::Describer<WaterManager>& d) {
    d.Field("Alive", &WaterManager::Alive)
        .Field("Stone", &WaterManager::Stone)
        .Field("Water", &WaterManager::Water)
        .Field("setStone", &WaterManager::setStone)
        .Field("setVaporize", &WaterManager::setVaporize);
}
QE_REGISTER_COMPONENT(WaterManager, "WaterManager");

void WaterManager::OnTriggerEnter2D(qe::Collider2D& other) {
    MeetLava(other);
}
void WaterManager::OnTriggerStay2D(qe::Collider2D& other) {
    MeetLava(other);
}

void WaterManager::MeetLava(qe::Collider2D& other) {
    if (!Alive || !other.gameObject().CompareTag(Keysave::lava)) return;
    other.gameObject().SetActive(false);
    Alive = false;
    setStone = true;
    if (qe::GameObject* s = Stone.Get()) s->SetActive(true);
    if (qe::GameObject* w = Water.Get()) w->SetActive(false);
    setVaporize = false;
    StopSequence(vaporize_);
    StartSequence(TurnToStone());
}

void WaterManager::Retag(const char* tag, int layer) {
    gameObject().tag = tag;
    gameObject().SetLayer(layer);
    if (qe::GameObject* s = Stone.Get()) {
        s->tag = tag;
        s->SetLayer(layer);
    }
}

qe::Sequence WaterManager::TurnToStone() {
    Retag(Keysave::stone_hot, kHotStoneLayer);
    StoneGlow(Stone.Get());
    co_await qe::WaitSeconds(kHotSeconds);
    Retag(Keysave::stone, kCooledStoneLayer);
}

void WaterManager::OnTriggerExit2D(qe::Collider2D& other) {
    if (!setVaporize || !other.gameObject().CompareTag(Keysave::liquid)) return;
    // A droplet switched off or torn down with its level has not run out.
    if (!isActiveAndEnabled()) return;
    setVaporize = false;
    vaporize_ = StartSequence(Vaporize());
}

qe::Sequence WaterManager::Vaporize() {
    co_await qe::WaitSeconds(qe::Random::Range(kVaporizeMinSeconds, kVaporizeMaxSeconds));
    gameObject().tag = Keysave::none;
    gameObject().SetActive(false);
}

}  // namespace quillo
