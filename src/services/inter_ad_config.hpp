#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// Remote record "inter_ad_config": interstitial capping and where the win popup starts offering one.
struct inter_ad_config {
    int id = 0;
    int level_start_show = 2;   // level index from which the win popup offers an interstitial
    float capping_time = 30;    // minimum seconds between interstitials

    static void Describe(qe::RecordDescriber<inter_ad_config>& d);
};

}  // namespace quillo
