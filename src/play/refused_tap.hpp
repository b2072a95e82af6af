#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Beside a Button: a tap while the button cannot act plays a short refusal
// instead of nothing, so the player hears that it is not for now.
class RefusedTap final : public qe::Component {
public:
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(qe::PointerEventData& e) override;
    static void Describe(qe::Describer<RefusedTap>&) {}
};

}  // namespace quillo
