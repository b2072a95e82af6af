#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// Remote record "rate_config": when the rating prompt appears.
struct rate_config {
    int id = 0;
    bool on = true;             // carried, not read
    int level_show = 3;         // level number of the rating prompt

    static void Describe(qe::RecordDescriber<rate_config>& d);
};

}  // namespace quillo
