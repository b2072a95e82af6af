#pragma once
#include "characters/enemy_spider.hpp"

namespace quillo {

// A lone spider that stays out until tapped, then retreats for a while. The
// hero walking into it falls dead on the spot; other figures are dragged down.
class EnemySpiderGroundOne : public EnemySpider {
public:
    static constexpr float kRetreatSeconds = 4.0f;

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnMouseDown() override;
    void Complete(qe::TrackEntry* trackEntry) override;

    static void Describe(qe::Describer<EnemySpiderGroundOne>& d);

private:
    qe::Sequence FirstShow();
    qe::Sequence Retreat();
};

}  // namespace quillo
