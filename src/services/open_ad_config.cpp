/*
 * Gives the record describer the app-open record's three members and their field names.
 */
#include "services/open_ad_config.hpp"

namespace quillo {

void open_ad_config::Describe(qe::RecordDescriber<open_ad_config>& d) {
    d.Field("id", &open_ad_config::id).Field("on", &open_ad_config::on).Field("capping_time", &open_ad_config::capping_time);
}

}  // namespace quillo
