#pragma once
#include <string>
#include <vector>

#include "characters/enemy_base.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace qe {
class Rigidbody2D;
}

namespace quillo {

class CanvasManager;

// The walking stone monster. It patrols its zone (a trigger tagged
// "boxStoneEnemy"), pauses and turns back at the zone's edge, and chases the
// first figure that came into its sight area. Lava or a bomb kills it.
class StoneEnemy : public EnemyBase {
public:
    std::string idle = "idle";
    std::string freestyle = "freestyle";
    std::string attack = "attack";
    std::string die = "die";
    std::string run = "run";
    qe::Ref<qe::Rigidbody2D> Body2D;
    float veclocity = 0;
    qe::Vec3 defaultScale{1, 1, 1};
    qe::Ref<CharacterBase> Character;
    bool inBox = false;
    bool isFollowGravity = false;
    // Figures inside the sight area, in the order they came in.
    std::vector<qe::Ref<qe::GameObject>> LstTargetPlayer;

    static constexpr float kSpeed = 0.8f;
    static constexpr float kTurnPause = 2.0f;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    void Complete(qe::TrackEntry* trackEntry) override;

    void AutoMove();
    void RotationFollowGravity();

    static void Describe(qe::Describer<StoneEnemy>& d);

private:
    void Halt();
    void OnAnimStart(qe::TrackEntry* e);
    void UnsubscribeGravity();
    qe::Ref<CanvasManager> gravityHub_;
    qe::Event<>::Id gravityId_ = 0;
    qe::Ref<qe::SkeletonAnimation> startOn_;
    int startId_ = 0;
};

}  // namespace quillo
