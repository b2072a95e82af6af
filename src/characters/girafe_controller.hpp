#pragma once
#include <string>
#include <vector>

#include "characters/complete_level_hook.hpp"
#include "elements/path_item_fly.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/tween/tween.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// The giraffe: each tap walks `Girafe` along the next route, carrying what
// stands on its back (figures, big stones, stars, the treasure); after the
// last route the routes are walked backwards, then forwards again. Meeting
// rock on the way, it walks back to the route's start and the route waits for
// the next tap.
class GirafeController final : public qe::Component {
public:
    qe::Ref<qe::GameObject> Girafe;  // the moving part; moved in its parent's local space
    std::vector<PathItemFly> LstTrans;
    float Speed = 0.2f;  // seconds per unit of route length
    int IndexPath = 0;
    std::vector<std::vector<qe::Vec3>> paths, pathsFlip;
    std::vector<float> distancePath;
    bool active = false;
    bool flipMove = false;
    qe::Ref<qe::SkeletonAnimation> anim;
    std::string Idle = "idle", Skill = "walk", Happy = "happy";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    void OnPointerDown(qe::PointerEventData& e) override;
    bool HandlesPointer() const override { return true; }

    void Press();
    void OnCompleteLevel();
    // Seconds the route `IndexPath` takes in the current direction.
    float RouteTime() const;

    static bool Rides(const qe::GameObject& go);
    static void Describe(qe::Describer<GirafeController>& d);

private:
    void Play(const std::string& name);
    void Arrived(bool advance);
    void Carry(qe::GameObject& body);
    void Release(qe::GameObject& body);
    void MeetRock();
    std::vector<const qe::Collider2D*> RockInside() const;
    std::vector<const qe::Collider2D*> RestingRiders() const;
    qe::Sequence MoveSound();

    qe::TweenPtr _doPath;
    qe::SequenceHandle playSound;
    std::vector<const qe::Collider2D*> rocks_;
    CompleteLevelHook won_;
};

}  // namespace quillo
