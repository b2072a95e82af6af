#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// Deep water: drowns every figure that cannot swim.
class WaterMap final : public qe::Component {
public:
    static constexpr int kSwimmerSkin = 1;
    static constexpr float kDrownedMass = 1.1f;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<WaterMap>& d);

private:
    // A figure touches with its body and its support sensor; it enters once.
    struct Inside {
        qe::Ref<qe::GameObject> figure;
        int colliders = 0;
    };
    std::vector<Inside> inside_;
};

}  // namespace quillo
