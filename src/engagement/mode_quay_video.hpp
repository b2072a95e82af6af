#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Shows the capture controls in a capture build and hides or shows the interface.
class ModeQuayVideo final : public qe::Component {
public:
    bool IsModeVideo = false;
    qe::Ref<qe::GameObject> Ui, ButtonOffUi, SellectMap;

    void OffUi();

    void Awake() override;
    static void Describe(qe::Describer<ModeQuayVideo>& d);
};

}  // namespace quillo
