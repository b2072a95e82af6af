#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

class CharacterBase;
class checkSpring;

// The spring pad's handle. Pulled down and let go, it throws every figure on
// the pad in a ballistic arc to the landing point on the side it faces.
class SpringManager final : public qe::Component {
public:
    struct LaunchData {
        qe::Vec2 initialVelocity;
        float timeToTarget = 0;
    };

    static constexpr float kPullLow = -0.7f;
    static constexpr float kPullHigh = 0.5f;

    qe::Ref<checkSpring> check;
    qe::Vec3 mouseDragPosStart;
    qe::Vec3 spriteDragstartPos;
    qe::Ref<qe::GameObject> posR, posL;
    qe::Ref<qe::GameObject> Spring;
    qe::Vec3 posFirst{0, 0.5f, -1};
    float gravity = -9.81f;

    void Start() override;
    void FixedUpdate() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

    // The handle let go, whatever the pull.
    void Release();
    // Velocity and flight time from `from` to `target` for an arc whose top is
    // h above `from`; a target above the top is clamped to it.
    static LaunchData CalculateLaunchData(qe::Vec2 from, qe::Vec2 target, float h, float g);

    static void Describe(qe::Describer<SpringManager>& d);

private:
    void Launch(CharacterBase& figure, const qe::GameObject& target);
    // Throws wait for the physics step, so every frame rate flies the same arc.
    std::vector<qe::Ref<CharacterBase>> throws_;
    bool pressed_ = false;
};

}  // namespace quillo
