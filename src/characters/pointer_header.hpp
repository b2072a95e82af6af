#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Keeps a pointer upright whenever it shows, even under a mirrored parent.
class pointerHeader final : public qe::Component {
public:
    void OnEnable() override;
    static void Describe(qe::Describer<pointerHeader>&) {}
};

}  // namespace quillo
