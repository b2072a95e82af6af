#pragma once
#include "characters/character_base.hpp"
#include "characters/complete_level_hook.hpp"

namespace quillo {

// The lava figure: a companion that turns into lava. Its action button, a
// lava contact or an enemy's kill leave its `Lava` in the level where it
// stands; the figure goes and control returns to the hero.
class ExtraController final : public CharacterBase {
public:
    qe::Ref<qe::GameObject> Lava;  // normally an inactive child holding the droplets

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

    static void Describe(qe::Describer<ExtraController>& d);

private:
    // Hands the lava to the level's registry and shows it; once only.
    void ReleaseLava();
    CompleteLevelHook won_;
    bool released_ = false;
};

}  // namespace quillo
