/*
 * Registers the record members under their own field names, so that code working through the type
 * registry can reach them by those names.
 */
#include "services/data_remote_config.hpp"

namespace quillo {

void DataRemoteConfig::Describe(qe::RecordDescriber<DataRemoteConfig>& d) {
    d.Field("inter_Ad_Config", &DataRemoteConfig::inter_Ad_Config)
        .Field("open_Ad_Config", &DataRemoteConfig::open_Ad_Config)
        .Field("rate_Config", &DataRemoteConfig::rate_Config)
        .Field("loading_Config", &DataRemoteConfig::loading_Config)
        .Field("offline_play_on_off", &DataRemoteConfig::offline_play_on_off);
}

}  // namespace quillo
