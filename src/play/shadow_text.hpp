#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
}

namespace quillo {

// The dark copy under a label that changes at run time (counters, titles):
// it follows the label's text, so the code writes the label only.
class ShadowText final : public qe::Component {
public:
    qe::Ref<qe::Text> source;

    void LateUpdate() override;
    static void Describe(qe::Describer<ShadowText>& d);
};

}  // namespace quillo
