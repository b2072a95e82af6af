#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SpriteRenderer;
}

namespace quillo {

// The gravity switch: each press turns gravity upside down for every body
// listening to the hub's gravity event, and flips the switch's own picture.
class Gravitation_button final : public qe::Component {
public:
    std::string SpriteDefault, SpriteActive;
    qe::Ref<qe::SpriteRenderer> spriteRenderer;

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

    void Press();
    void Unpress();

    static void Describe(qe::Describer<Gravitation_button>& d);
};

}  // namespace quillo
