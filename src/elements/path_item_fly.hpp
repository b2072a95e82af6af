#pragma once
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// One leg of a flying carrier: its waypoints, in flying order.
struct PathItemFly {
    std::vector<qe::Ref<qe::GameObject>> Paths;

    static void Describe(qe::RecordDescriber<PathItemFly>& d) { d.Field("Paths", &PathItemFly::Paths); }
};

}  // namespace quillo
