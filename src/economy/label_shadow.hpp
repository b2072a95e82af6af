#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
}

namespace quillo {

// The ink shadow copy under a label whose text the code changes (prices,
// counts): it follows the label's text every frame.
class LabelShadow final : public qe::Component {
public:
    qe::Ref<qe::Text> source;

    void LateUpdate() override;
    static void Describe(qe::Describer<LabelShadow>& d);
};

}  // namespace quillo
