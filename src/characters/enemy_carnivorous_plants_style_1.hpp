#pragma once
#include "characters/enemy_base.hpp"

namespace quillo {

// The lurking plant: it turns to face the controlled figure, drags whoever
// touches it into the ground and stops turning while it eats.
class EnemyCarnivorousPlantsStyle_1 : public EnemyBase {
public:
    static constexpr const char* kIdle = "idle2";
    static constexpr const char* kFreeStyle = "free_style2";
    static constexpr const char* kAttack = "attack2";
    static constexpr const char* kDie = "dead2";

    qe::Ref<CharacterBase> Character;
    qe::Ref<qe::GameObject> PointHeader;
    bool setAttack = false;
    float scaleX = 1;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void Complete(qe::TrackEntry* trackEntry) override;

    static void Describe(qe::Describer<EnemyCarnivorousPlantsStyle_1>& d);
};

}  // namespace quillo
