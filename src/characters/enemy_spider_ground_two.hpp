#pragma once
#include "characters/enemy_spider.hpp"

namespace quillo {

// A lone spider that keeps coming out by itself: a first one waits out until
// tapped; once shown by ShowSpider it is out for a while, hides briefly and
// comes out again. A spider that starts hidden waits for a ShowSpider call.
class EnemySpiderGroundTwo : public EnemySpider {
public:
    enum class TypeSpider { None = 0, Frist = 1 };
    TypeSpider typeSpider = TypeSpider::None;

    static constexpr float kBackAfterTapSeconds = 4.0f;

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnMouseDown() override;
    void Complete(qe::TrackEntry* trackEntry) override;
    void ShowSpider();

    static void Describe(qe::Describer<EnemySpiderGroundTwo>& d);

private:
    qe::Sequence HideTimer();
    qe::Sequence BackAfterTap();
    qe::SequenceHandle hide_;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::EnemySpiderGroundTwo::TypeSpider, "None", "Frist");
