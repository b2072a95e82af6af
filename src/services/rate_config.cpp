/*
 * Names the rating record's three members, including the switch, for the record describer.
 */
#include "services/rate_config.hpp"

namespace quillo {

void rate_config::Describe(qe::RecordDescriber<rate_config>& d) {
    d.Field("id", &rate_config::id).Field("on", &rate_config::on).Field("level_show", &rate_config::level_show);
}

}  // namespace quillo
