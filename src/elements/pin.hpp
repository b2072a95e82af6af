#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A bar the player removes by pressing it. A pull-out pin (`Free`) slides out
// along its own x axis and is gone 3 s later; a push pin (`Pun`) moves back and
// forth between two markers, one move per press. It knows nothing of what it
// holds back: it only moves its own body out of the way.
class pin final : public qe::Component {
public:
    enum class typePin { Free = 0, Pun = 1 };

    static constexpr int kPulledPinLayer = 14;
    static constexpr float kLifeAfterPull = 3.0f;  // seconds
    static constexpr float kPullSpeed = 10.0f;     // world units per second
    static constexpr float kPushMove = 2.0f;       // seconds per push-pin move

    bool setMove = false;
    bool setFree = true;
    typePin type = typePin::Free;
    qe::Ref<qe::GameObject> PointStart;
    qe::Ref<qe::GameObject> PointEnd;
    bool setClose = true;
    bool setTouch = true;

    void Start() override;
    void Update() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;

    // What a press on the collider does.
    void Press();

    static void Describe(qe::Describer<pin>& d);

private:
    void MoveTo(const qe::Ref<qe::GameObject>& marker);
    bool started_ = false;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::pin::typePin, "Free", "Pun");
