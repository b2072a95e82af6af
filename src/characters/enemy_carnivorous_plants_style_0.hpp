#pragma once
#include <string>

#include "characters/enemy_base.hpp"

namespace quillo {

// The snapping plant: the hero that walks into it falls dead on the spot,
// any other figure is dragged into the ground. Lava withers it.
class EnemyCarnivorousPlantsStyle_0 : public EnemyBase {
public:
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kFreeStyle = "free_style";
    static constexpr const char* kAttack = "attack";
    std::string die = "dead";

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void Complete(qe::TrackEntry* trackEntry) override;

    static void Describe(qe::Describer<EnemyCarnivorousPlantsStyle_0>& d);
};

}  // namespace quillo
