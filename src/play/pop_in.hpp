#pragma once
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

// Items of a popup that pop in one after another: each shows at scale 0.8,
// grows by 0.4 / t a frame up to 1.2, shrinks back to 1, then the next starts.
class PopIn final {
public:
    static constexpr float kFrom = 0.8f, kPeak = 1.2f, kRest = 1.0f, kSpan = 0.4f;
    // t: frames of the grow; at least one.
    static qe::Sequence Items(std::vector<qe::Ref<qe::GameObject>> items, float t);
};

}  // namespace quillo
