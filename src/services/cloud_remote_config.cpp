#include "services/cloud_remote_config.hpp"

#include <cstdint>
#include <map>

#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"
#include "services/api.hpp"
#include "services/data_remote_config.hpp"
#include "services/game_services.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(CloudRemoteConfig, "CloudRemoteConfig");

namespace {
// Parses the stored text of one record key into its member; false stops the refresh.
template <class R>
bool ApplyRecord(const char* key, R& member) {
    const std::string text = qe::Prefs::GetString(key);
    if (text.empty()) return true;  // nothing remote: the member stays as it is
    R fresh{};
    std::string error;
    if (!DataRemoteConfig::ParseRecord(text, fresh, error)) {
        qe::LogError(std::string("remote config: ") + key + " is not a valid record (" + error +
                     "); it and the records after it keep their current values");
        return false;
    }
    member = fresh;
    return true;
}
}  // namespace

void CloudRemoteConfig::Describe(qe::Describer<CloudRemoteConfig>& d) {
    d.Op("InitializeRemoteConfig", &CloudRemoteConfig::InitializeRemoteConfig)
        .Op("FetchDataAsync", &CloudRemoteConfig::FetchDataAsync)
        .Op("RefreshProperties", &CloudRemoteConfig::RefreshProperties)
        .Op("DebugLog", &CloudRemoteConfig::DebugLog);
}

void CloudRemoteConfig::DebugLog(std::string s) { qe::Log(s); }

void CloudRemoteConfig::InitializeRemoteConfig() {
    if (requested_) return;
    requested_ = true;
    GameServices::RemoteConfig().SetDefaults({{"Life_Time", "15"},
                                              {"Interstitial_Each_Action", "1"},
                                              {"Skip_Tutorial", "1"},
                                              {"inter_ad_config", ""},
                                              {"open_ad_config", ""},
                                              {"rate_config", ""},
                                              {"loading_config", ""},
                                              {"offline_play_on_off", ""}});
    FetchDataAsync();
}

void CloudRemoteConfig::FetchDataAsync() {
    DebugLog("Fetching data...");
    qe::Ref<CloudRemoteConfig> self(this);
    // Every start asks the service again; the service may still throttle.
    GameServices::RemoteConfig().FetchAsync(0, [self](qe::FetchStatus status) {
        if (self) self->FetchComplete(status);
    });
}

void CloudRemoteConfig::FetchComplete(const qe::FetchStatus& status) {
    using Kind = qe::FetchStatus::Kind;
    if (status.kind == Kind::Failure || status.kind == Kind::Throttled) DebugLog("Fetch encountered an error.");
    else DebugLog("Fetch completed successfully!");

    auto& rc = GameServices::RemoteConfig();
    const qe::FetchStatus last = rc.LastFetchStatus();
    switch (last.kind) {
        case Kind::Success:
            rc.Activate();
            RefreshProperties();
            break;
        case Kind::Throttled:
            DebugLog("Fetch throttled until " + qe::Clock::Format(qe::Clock::ToLocal(last.throttledUntil)));
            break;
        case Kind::Failure:
        case Kind::NoFetchYet:
            DebugLog("Fetch failed for unknown reason");
            break;
        case Kind::Pending:
            DebugLog("Latest Fetch call still pending.");
            break;
    }
}

void CloudRemoteConfig::RefreshProperties() {
    auto& rc = GameServices::RemoteConfig();
    for (const char* key : kIntKeys) {
        // A value that is no whole number would become 0 minutes per heart and
        // the like; keep what the store has instead.
        auto v = rc.TryGetInt(key);
        if (!v || *v < INT32_MIN || *v > INT32_MAX) {
            qe::LogError(std::string("remote config: ") + key + " is not a whole number (\"" + rc.GetString(key) +
                         "\"); keeping the stored value");
            continue;
        }
        qe::Prefs::SetInt(key, int32_t(*v));
    }
    for (const char* key : kRecordKeys) qe::Prefs::SetString(key, rc.GetString(key));
    qe::Prefs::Save();

    if (!API::Instance) {
        qe::LogError("remote config: no ads facade to take the fetched records; they stay in the preferences only");
        return;
    }
    DataRemoteConfig& live = API::Instance->DataRemoteConfig;
    if (!ApplyRecord("inter_ad_config", live.inter_Ad_Config)) return;
    if (!ApplyRecord("open_ad_config", live.open_Ad_Config)) return;
    if (!ApplyRecord("rate_config", live.rate_Config)) return;
    if (!ApplyRecord("loading_config", live.loading_Config)) return;
    if (!ApplyRecord("offline_play_on_off", live.offline_play_on_off)) return;
    qe::Prefs::Save();
}

}  // namespace quillo
