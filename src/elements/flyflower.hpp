#pragma once
#include <string>
#include <vector>

#include "elements/path_item_fly.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/tween/tween.hpp"

namespace qe {
class Collider2D;
class SkeletonAnimation;
}  // namespace qe

namespace quillo {

// A flying flower or lotus: each tap flies `FlyFlower` along the next leg;
// after the last leg the legs are flown backwards, then forwards again.
// Figures, big stones, stars and the treasure that touch it ride on it. If it
// meets the ground on the way it flies back to the leg's start.
class Flyflower final : public qe::Component {
public:
    qe::Ref<qe::GameObject> FlyFlower;
    std::vector<PathItemFly> LstTrans;
    float Speed = 0.2f;  // a leg of length L takes L * Speed * 3 seconds
    int IndexPath = 0;
    std::vector<std::vector<qe::Vec3>> paths, pathsFlip;
    std::vector<float> distancePath;
    bool active = false;
    bool flipMove = false;
    qe::Ref<qe::SkeletonAnimation> skeleton;
    std::string Idle = "idle", Freestyle = "freestyle", Skill = "skill";

    void Awake() override;
    void OnEnable() override;
    bool HandlesPointer() const override { return true; }
    void FixedUpdate() override;
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    void Press();
    // Seconds the current leg takes.
    float LegTime() const;

    static void Describe(qe::Describer<Flyflower>& d);

private:
    void Play(const std::string& anim);
    void Landed();
    void MeetGround();
    std::vector<const qe::Collider2D*> GroundInside() const;
    std::vector<const qe::Collider2D*> grounds_;  // ground the carrier overlapped at the last step
    qe::Sequence FlightSound();
    qe::TweenPtr _doPath;
    qe::SequenceHandle playSound;
};

}  // namespace quillo
