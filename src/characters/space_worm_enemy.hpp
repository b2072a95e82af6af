#pragma once
#include "characters/enemy_base.hpp"

namespace quillo {

// The worm in its burrow: drags whoever touches it down; lava or a bomb kills it.
class SpaceWormEnemy : public EnemyBase {
public:
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kFreeStyle = "freestyle";
    static constexpr const char* kAttack = "attack";
    static constexpr const char* kDie = "die";

    qe::Ref<CharacterBase> Character;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void Complete(qe::TrackEntry* trackEntry) override;

    static void Describe(qe::Describer<SpaceWormEnemy>& d);
};

}  // namespace quillo
