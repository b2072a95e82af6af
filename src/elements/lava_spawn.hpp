#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class BoxCollider2D;
class Collider2D;
}  // namespace qe

namespace quillo {

// Sensor over a lava pool: hisses once when enough water has poured in, and
// gives up once the lava has drained away.
class LavaSpawn final : public qe::Component {
public:
    static constexpr int kWaterForHiss = 7;
    static constexpr int kLavaDrained = 7;

    int countWater = 0;
    int countLava = 0;
    bool setSound = false;
    qe::Ref<qe::BoxCollider2D> colider;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<LavaSpawn>& d);

private:
    void StopCounting();
};

}  // namespace quillo
