#pragma once
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class CircleCollider2D;
class Collider2D;
}  // namespace qe

namespace quillo {

// Sensor at a water outlet: plays the pouring sound once enough water has run
// through, unless the level was left first.
class WaterSpawn final : public qe::Component {
public:
    static constexpr int kDropsForSound = 8;

    int countWater = 0;
    qe::Ref<qe::CircleCollider2D> colider;
    bool setSound = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    // Keysave::ac_SoundWaterOff: the level is going, stay silent.
    void OffSoundWater();

    static void Describe(qe::Describer<WaterSpawn>& d);

private:
    qe::Event<>::Id soundOff_ = 0;
    bool silenced_ = false;
};

}  // namespace quillo
