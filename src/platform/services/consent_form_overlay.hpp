#pragma once
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// The consent form on screen: a dimmed backdrop, a short text and two
// buttons. It survives scene loads and sits above everything but full-screen ads.
class ConsentFormOverlay final : public Component {
public:
    static constexpr int kSortingOrder = 31500;

    std::function<void(bool accepted)> onAnswer;

    static ConsentFormOverlay* Create();
    void Accept();
    void Decline();
    static void Describe(Describer<ConsentFormOverlay>& d);

private:
    void Answer(bool accepted);
    bool answered_ = false;
};

}  // namespace qe
