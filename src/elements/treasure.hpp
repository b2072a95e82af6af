#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// The level's treasure: lava reaching it destroys it and loses the level.
class Treasure final : public qe::Component {
public:
    static constexpr float kLoseDelay = 0.5f;

    // Hidden in the template; shown in the treasure's place once lava took it.
    qe::Ref<qe::GameObject> Lava;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    // Called by name after the treasure is gone.
    void ShowLose();

    static void Describe(qe::Describer<Treasure>& d);
};

}  // namespace quillo
