#pragma once
#include "characters/character_base.hpp"
#include "characters/complete_level_hook.hpp"

namespace quillo {

// The umbrella as a small figure of its own (index 3, tag "umBru"): the player
// walks it to the hero, or the hero to it, and the hero takes it on contact.
// It keeps no skin, completion handler or gravity subscription of its own.
class UmbruController final : public CharacterBase {
public:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;

    void Skill() override;
    void Die() override;
    void DieEnemy() override;
    void OnCollision2D(qe::Collision2D& collision) override;
    void OnTriggerExit_2D(qe::Collider2D& collider) override;
    void time_Jump() override;
    void Complete(qe::TrackEntry* trackEntry) override;
    virtual void OnMouseDown();

    void OnCompleteLevel();
    void chooseMain();
    void chooseMainEnemyAttack();

    void OnPointerDown(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    static void Describe(qe::Describer<UmbruController>& d);

private:
    CompleteLevelHook won_;
};

}  // namespace quillo
