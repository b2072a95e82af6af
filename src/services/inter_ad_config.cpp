/*
 * Describes the interstitial record's three members, each under its own C++ name.
 */
#include "services/inter_ad_config.hpp"

namespace quillo {

void inter_ad_config::Describe(qe::RecordDescriber<inter_ad_config>& d) {
    d.Field("id", &inter_ad_config::id).Field("level_start_show", &inter_ad_config::level_start_show).Field("capping_time", &inter_ad_config::capping_time);
}

}  // namespace quillo
