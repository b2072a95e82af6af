#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// Remote record "loading_config": length of the loading screen.
struct loading_config {
    int id = 0;
    float loading_time = 3;     // seconds of the loading screen

    static void Describe(qe::RecordDescriber<loading_config>& d);
};

}  // namespace quillo
