#pragma once
#include <string>

#include "characters/enemy_base.hpp"

namespace quillo {

// What the three spiders share: their animation names, the shown and hidden
// states (a hidden or busy spider has its collider off and ignores taps and
// figures) and the tap on the collider.
class EnemySpider : public EnemyBase {
public:
    std::string startAnim = "xuat_hien";
    std::string idle = "idle";
    std::string die = "chet";
    std::string hide = "tron";
    std::string attack = "attack";
    // Hidden or busy: neither attacks nor reacts to taps.
    bool setTouch = false;
    qe::Ref<qe::Collider2D> collider;
    qe::Ref<CharacterBase> Character;

    static constexpr float kShownSeconds = 4.0f;
    static constexpr float kHiddenSeconds = 0.5f;
    static constexpr float kFirstShowDelay = 2.0f;

    void Awake() override;
    void OnEnable() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    // A tap on the spider (a press on its collider).
    virtual void OnMouseDown() {}

    static void Describe(qe::Describer<EnemySpider>& d);

protected:
    // Shown: collider on and ready to strike; hidden: collider off, busy.
    void SetShown(bool shown);
    void ShowSkeleton(bool on);
    // Lava kills; a live figure touching a shown spider is taken. Returns the
    // figure to strike, or null.
    CharacterBase* Struck(qe::Collider2D& other);
};

}  // namespace quillo
