#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class CircleCollider2D;
}

namespace quillo {

// A round button that opens or closes a door sliding between two world
// markers in 1 s; presses while the door moves are ignored. The template puts
// the door at `posOff` (closed).
class DoorBtn final : public qe::Component {
public:
    static constexpr float kMoveTime = 1.0f;      // seconds
    static constexpr float kButtonRadius = 0.5f;  // world units

    bool setOn = false;
    qe::Ref<qe::GameObject> door, posOpen, posOff;
    bool setTouch = true;
    qe::Ref<qe::GameObject> On, Off, Box;
    qe::Ref<qe::CircleCollider2D> buttonCollider;

    void Awake() override;
    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;

    void Press();
    static void Describe(qe::Describer<DoorBtn>& d);
};

}  // namespace quillo
