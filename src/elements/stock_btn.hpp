#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// A pressure plate. While a figure ("Player", "umBru") or a big stone
// ("StoneBig") rests on it, the door travels to `posOff`; when the last one
// leaves, back to `posOpen`, at one speed (`time` for the whole way), so a
// reversal half-way takes half the time. A body counts once however many
// colliders it has: it arrives with its first and leaves with its last.
class StockBtn final : public qe::Component {
public:
    bool setOn = true;
    qe::Ref<qe::GameObject> door, posOpen, posOff;
    float time = 1.0f;  // seconds for the door's whole travel
    float getDis = 0;
    qe::Ref<qe::GameObject> On, Off, Box;
    bool setClick = false;
    bool alive = true;
    std::vector<qe::Ref<qe::GameObject>> lstCharacter;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    // Seconds the door needs from where it is to the marker.
    float TravelTime(const qe::GameObject& marker) const;
    static void Describe(qe::Describer<StockBtn>& d);

private:
    struct Contact {
        qe::Ref<qe::GameObject> body;
        int colliders = 0;
    };
    void MoveDoor(const qe::Ref<qe::GameObject>& marker);
    void Click();
    std::vector<Contact> contacts_;
};

}  // namespace quillo
