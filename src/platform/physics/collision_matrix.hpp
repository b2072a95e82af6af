#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qe {

// Which of the 32 object layers touch which. Solid fixtures use one mask per
// layer; trigger fixtures may be narrowed further so that, say, a droplet's
// sensor pairs only with what reacts to droplets while its body still rests
// on other droplets. A pair touches when each side's mask holds the other.
class CollisionMatrix {
public:
    static constexpr int kLayers = 32;

    CollisionMatrix();  // everything collides with everything

    // Reads the "physics" settings section; see the .cpp for the format.
    // Bad entries are logged and skipped.
    void Load(const nlohmann::json& section);
    static CollisionMatrix Defaults();

    // Layer by name ("PulledPin") or by number ("14"); -1 when unknown.
    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int layer) const;

    uint32_t SolidMask(int layer) const { return solid_[size_t(layer & 31)]; }
    uint32_t TriggerMask(int layer) const { return trigger_[size_t(layer & 31)]; }
    uint32_t Mask(int layer, bool trigger) const { return trigger ? TriggerMask(layer) : SolidMask(layer); }
    bool Collides(int a, bool aTrigger, int b, bool bTrigger) const {
        return (Mask(a, aTrigger) >> (b & 31) & 1u) && (Mask(b, bTrigger) >> (a & 31) & 1u);
    }

    void SetCollides(int a, int b, bool on);  // both solid and trigger masks, both ways

private:
    std::array<uint32_t, kLayers> solid_{};
    std::array<uint32_t, kLayers> trigger_{};
    std::array<std::string, kLayers> names_{};
};

}  // namespace qe
