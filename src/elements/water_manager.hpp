#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// One water droplet: quenches the lava it touches into stone, and evaporates
// a few seconds after it has run out of its liquid area.
class WaterManager final : public qe::Component {
public:
    // Physics layers of the liquids; which of them touch is explained in water_manager.cpp.
    static constexpr int kWaterLayer = 4;
    static constexpr int kLiquidSensorLayer = 5;
    static constexpr int kDeepWaterLayer = 6;
    static constexpr int kLavaLayer = 13;
    static constexpr int kPulledPinLayer = 14;
    static constexpr int kTurnedLavaLayer = 16;
    static constexpr int kCooledStoneLayer = 19;
    static constexpr int kHotStoneLayer = 20;
    // A fresh stone turns the lava it touches for this long.
    static constexpr float kHotSeconds = 0.5f;
    static constexpr float kVaporizeMinSeconds = 3.5f;
    static constexpr float kVaporizeMaxSeconds = 4.0f;

    bool Alive = true;
    qe::Ref<qe::GameObject> Stone;
    qe::Ref<qe::GameObject> Water;
    bool setStone = false;
    bool setVaporize = true;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<WaterManager>& d);

private:
    void MeetLava(qe::Collider2D& other);
    void Retag(const char* tag, int layer);
    qe::Sequence TurnToStone();
    qe::Sequence Vaporize();
    qe::SequenceHandle vaporize_;
};

}  // namespace quillo
