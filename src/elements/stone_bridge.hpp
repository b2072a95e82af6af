#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// A crumbling stone bridge. A press breaks it at once; a figure ("Player")
// that touches it, even in passing, breaks it 2 s after the first contact.
// Breaking sounds, drops one piece of debris (`fxBreak`) at each child and
// removes the bridge, and any break still pending with it.
class StoneBridge final : public qe::Component {
public:
    static constexpr float kBreakDelay = 2.0f;  // seconds
    static constexpr float kDebrisLife = 2.5f;  // seconds
    static constexpr int kDebrisLayer = 14;     // touches nothing

    std::string fxBreak = "BridgeDebris";

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerStay2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    void BreakStoneBirdge();
    bool broken() const { return broken_; }
    static void Describe(qe::Describer<StoneBridge>& d);

private:
    void Touched(qe::Collider2D& other);
    bool broken_ = false;
};

}  // namespace quillo
