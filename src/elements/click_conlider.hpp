#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// A collider that completes a tutorial step when pressed. `A` is the object
// carrying the step's detector (`actionToturial`), reached by its registered
// name so this works whether or not the tutorial is part of the build.
class ClickConlider final : public qe::Component {
public:
    qe::Ref<qe::GameObject> A;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(qe::PointerEventData& e) override;
    void Press();

    static void Describe(qe::Describer<ClickConlider>& d);
};

}  // namespace quillo
