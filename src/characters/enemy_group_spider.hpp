#pragma once
#include "characters/enemy_spider.hpp"

namespace quillo {

enum class TypeSpider { None = 0, Frist = 1 };

// One spider of a ring: at most one of the ring is out at a time. It shows
// for a while, hides, and the next one comes out; a tap sends it away early.
class EnemyGroupSpider : public EnemySpider {
public:
    // The spider that comes out after this one hides (may be itself).
    qe::Ref<EnemyGroupSpider> Spider;
    TypeSpider typeSpider = TypeSpider::None;

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnMouseDown() override;
    void Complete(qe::TrackEntry* trackEntry) override;
    void ShowSpider();

    static void Describe(qe::Describer<EnemyGroupSpider>& d);

private:
    qe::Sequence FirstShow();
    qe::Sequence HideTimer();
    qe::Sequence NextAfterTap();
    void StartHideTimer();
    void ShowNext();
    qe::SequenceHandle hide_;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::TypeSpider, "None", "Frist");
