#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

class StoneEnemy;

// The stone monster's sight area: keeps the monster's list of the figures
// inside it, in the order they came in.
class BoxStoneEnemy final : public qe::Component {
public:
    qe::Ref<quillo::StoneEnemy> StoneEnemy;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<BoxStoneEnemy>& d);

private:
    // A figure touches with several colliders; it is inside while any of them is.
    struct Inside {
        qe::Ref<qe::GameObject> figure;
        int contacts = 0;
    };
    std::vector<Inside> inside_;
};

}  // namespace quillo
