#pragma once
#include "characters/character_base.hpp"

namespace quillo {

// The plain hero: the level's main character. It wins on reaching the
// treasure and costs a heart when it dies.
class PlayerController : public CharacterBase {
public:
    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    void Skill() override;
    void Die() override;
    void DieEnemy() override;
    void OnCollision2D(qe::Collision2D& collision) override;
    void Complete(qe::TrackEntry* trackEntry) override;
    // A press on the figure takes control of it.
    virtual void OnMouseDown();
    void Win();

    void OnPointerDown(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    static void Describe(qe::Describer<PlayerController>& d);

private:
    void LoseLevel();
    bool lost_ = false;
};

}  // namespace quillo
