/*
 * Pairs the loading record's two members with the names they are described under.
 */
#include "services/loading_config.hpp"

namespace quillo {

void loading_config::Describe(qe::RecordDescriber<loading_config>& d) {
    d.Field("id", &loading_config::id).Field("loading_time", &loading_config::loading_time);
}

}  // namespace quillo
