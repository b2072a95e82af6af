#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Rigidbody2D;
class CircleCollider2D;
}  // namespace qe

namespace quillo {

// A bubble holding a caught figure or big stone. Half a second after it is
// blown it rises at `SpeedMove` until the player pops it (the child drops,
// facing as it did when caught) or lava bursts it (a figure dies, and the
// bubble goes with its child). Its body ignores gravity, so ceilings stop it.
class Bubble final : public qe::Component {
public:
    static constexpr float kRiseAfter = 0.5f;  // seconds

    float SpeedMove = 1;
    qe::Ref<qe::GameObject> PossHero, PossObject;
    qe::Ref<qe::Rigidbody2D> _body2D;
    bool IsUp = false;
    qe::Ref<qe::GameObject> child;
    qe::Ref<qe::CircleCollider2D> _circleArea;
    int forw = 1;

    void Awake() override;
    void FixedUpdate() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnCollisionEnter2D(qe::Collision2D& c) override;

    void InitChildCharater(qe::GameObject* c);
    void InitChildObject(qe::GameObject* o);
    // A press: the child is let go and the bubble is gone.
    void Pop();
    // Lava: a caught figure dies, and the bubble is destroyed with its child.
    void Burst();

    static void Describe(qe::Describer<Bubble>& d);

private:
    void Seat(qe::GameObject& c, const qe::Ref<qe::GameObject>& seat);
    void Release();
    qe::Sequence Rise();
    bool done_ = false;
};

}  // namespace quillo
