#pragma once
#include <string>

#include "characters/character_base.hpp"
#include "characters/complete_level_hook.hpp"

namespace quillo {

// Bumbi, a companion the player can select and walk. Its action button sends
// it away; an enemy's kill makes it blow up when its "die" has played, and
// the blast (tagged "bomb") kills the worm and the stone monster it reaches.
class BumbiController final : public CharacterBase {
public:
    static constexpr float kBoomLifetime = 2.0f;  // seconds

    std::string fxBoom = "BumbiBoom";  // template path of the blast

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;

    void Skill() override;
    void Die() override;
    void DieEnemy() override;
    void OnCollision2D(qe::Collision2D& collision) override;
    void Complete(qe::TrackEntry* trackEntry) override;
    virtual void OnMouseDown();

    void OnCompleteLevel();
    void chooseMain();
    void chooseMainEnemyAttack();

    void OnPointerDown(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    static void Describe(qe::Describer<BumbiController>& d);

private:
    void BlowUp();
    CompleteLevelHook won_;
    bool blown_ = false;
};

}  // namespace quillo
