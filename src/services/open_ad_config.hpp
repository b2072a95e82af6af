#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// Remote record "open_ad_config": app-open ads on returns from the background.
struct open_ad_config {
    int id = 0;
    bool on = true;             // app-open ads on return to the foreground
    float capping_time = 30;    // minimum seconds in the background before one is shown

    static void Describe(qe::RecordDescriber<open_ad_config>& d);
};

}  // namespace quillo
