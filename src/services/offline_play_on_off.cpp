/*
 * Lists both members of the offline-play record by name for the record describer.
 */
#include "services/offline_play_on_off.hpp"

namespace quillo {

void offline_play_on_off::Describe(qe::RecordDescriber<offline_play_on_off>& d) {
    d.Field("id", &offline_play_on_off::id).Field("on", &offline_play_on_off::on);
}

}  // namespace quillo
