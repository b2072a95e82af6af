#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The button strip of the more-hearts popup: the buttons appear one by one,
// a tenth of a second apart, each time the popup opens.
class MoreHeath final : public qe::Component {
public:
    static constexpr float kRevealStep = 0.1f;
    std::vector<qe::Ref<qe::GameObject>> lbtn;
    int indexBtn = 0;

    void OnEnable() override;
    void showInter();
    static void Describe(qe::Describer<MoreHeath>& d);

private:
    qe::Sequence Reveal();
};

}  // namespace quillo
