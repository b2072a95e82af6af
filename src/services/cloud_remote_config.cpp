/*
 * Brings remote tuning values into the game: defaults are registered, a fetch is started, and once
 * it has succeeded the values are activated, stored in the preferences and, for the records,
 * parsed into the ads facade. The preferences sit between service and game, since records are
 * parsed from the stored text. Plain numbers are checked before they are stored, records only when
 * they are applied. A bad value costs only itself: it is logged and the earlier value stays.
 */
#include "services/cloud_remote_config.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/data_remote_config.hpp"
#include "services/game_services.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(CloudRemoteConfig, "CloudRemoteConfig");

namespace {
// Range of each plain remote value. Out of it a value is hostile or a typo:
// 0 minutes per heart would refill endlessly, 2^31 never.
struct IntRange {
    const char* key;
    int64_t lo, hi;
};
// Both ends are allowed: Life_Time takes 1 and 1440, while 0 and 1441 are refused.
constexpr IntRange kIntRanges[] = {
    {"Life_Time", 1, 24 * 60}, {"Interstitial_Each_Action", 0, 1}, {"Skip_Tutorial", 0, 1}};

// A field of a fetched record out of [lo, hi] keeps the value it had.
template <class T>
void KeepInRange(const char* key, const char* field, T& fresh, const T& current, double lo, double hi) {
    // isfinite turns away NaN and infinity before the bounds are looked at. With capping_time
    // 90000 against 0..86400 the error is logged and fresh takes the current value back.
    const double v = double(fresh);
    if (std::isfinite(v) && v >= lo && v <= hi) return;
    std::ostringstream why;
    why << "remote config: " << key << "." << field << " " << v << " is out of range (" << lo << ".." << hi
        << "); keeping " << double(current);
    qe::LogError(why.str());
    fresh = current;
}

constexpr double kDay = 86400;
// ApplyRecord picks the overload by record type, so a new record type needs its own, and a new
// numeric field needs a line here to be bounded.
void CheckRange(const char* key, inter_ad_config& f, const inter_ad_config& c) {
    KeepInRange(key, "level_start_show", f.level_start_show, c.level_start_show, 0, Keysave::totalLevel);
    KeepInRange(key, "capping_time", f.capping_time, c.capping_time, 0, kDay);
}
void CheckRange(const char* key, open_ad_config& f, const open_ad_config& c) {
    KeepInRange(key, "capping_time", f.capping_time, c.capping_time, 0, kDay);
}
void CheckRange(const char* key, rate_config& f, const rate_config& c) {
    KeepInRange(key, "level_show", f.level_show, c.level_show, 0, Keysave::totalLevel);
}
void CheckRange(const char* key, loading_config& f, const loading_config& c) {
    KeepInRange(key, "loading_time", f.loading_time, c.loading_time, 0, 60);
}
// There is nothing to bound, but ApplyRecord would not compile for this record type without it.
void CheckRange(const char*, offline_play_on_off&, const offline_play_on_off&) {}

// Parses the stored text of one record key into its member. Each record
// stands on its own: a bad one keeps its member and the others still apply.
template <class R>
void ApplyRecord(const char* key, R& member) {
    const std::string text = qe::Prefs::GetString(key);
    if (text.empty()) return;  // nothing remote: the member stays as it is
    // Parsing starts from a new record, not from member, so a field that the text leaves out gets
    // the type's built-in value. Only a field out of range falls back to the current one.
    R fresh{};
    std::string error;
    if (!DataRemoteConfig::ParseRecord(text, fresh, error)) {
        qe::LogError(std::string("remote config: ") + key + " is not a valid record (" + error +
                     "); it keeps its current values");
        return;
    }
    // Comes before the assignment, as member still holds the values to fall back on.
    CheckRange(key, fresh, member);
    member = fresh;
}
}  // namespace

void CloudRemoteConfig::Describe(qe::Describer<CloudRemoteConfig>& d) {
    d.Op("InitializeRemoteConfig", &CloudRemoteConfig::InitializeRemoteConfig)
        .Op("FetchDataAsync", &CloudRemoteConfig::FetchDataAsync)
        .Op("RefreshProperties", &CloudRemoteConfig::RefreshProperties)
        .Op("DebugLog", &CloudRemoteConfig::DebugLog);
}

void CloudRemoteConfig::DebugLog(std::string s) {
    qe::Log(s);
}

void CloudRemoteConfig::InitializeRemoteConfig() {
    if (requested_) return;
    // Set before the fetch starts and not cleared afterwards, so a failed fetch is not tried again
    // through this method.
    requested_ = true;
    // An empty text makes ApplyRecord return early, so a record that is still at its default
    // leaves its member alone.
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
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // before the call.
    qe::Ref<CloudRemoteConfig> self(this);
    // Every start asks the service again; the service may still throttle.
    GameServices::RemoteConfig().FetchAsync(0, [self](qe::FetchStatus status) {
        if (self) self->FetchComplete(status);
    });
}

void CloudRemoteConfig::FetchComplete(const qe::FetchStatus& status) {
    using Kind = qe::FetchStatus::Kind;
    if (status.kind == Kind::Failure || status.kind == Kind::Throttled)
        DebugLog("Fetch encountered an error.");
    else
        DebugLog("Fetch completed successfully!");

    auto& rc = GameServices::RemoteConfig();
    // The status passed in only picks the log line above; what happens next depends on the
    // service's own last status.
    const qe::FetchStatus last = rc.LastFetchStatus();
    switch (last.kind) {
        case Kind::Success:
            // Activation goes first, because RefreshProperties reads the values back through the
            // same service.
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
    {
        qe::Prefs::Group fetched;  // one fetch lands whole
        for (const IntRange& r : kIntRanges) {
            // A value that is no whole number, or out of its range, keeps what the
            // store has (or the built-in value while the store has none).
            const char* key = r.key;
            // Worked out before anything is written for this key, so the message shows the value
            // that really stays.
            const std::string keeping =
                qe::Prefs::HasKey(key) ? "keeping the stored value " + std::to_string(qe::Prefs::GetInt(key))
                                       : "keeping the built-in value";
            auto v = rc.TryGetInt(key);
            if (!v) {
                qe::LogError(std::string("remote config: ") + key + " is not a whole number (\"" +
                             rc.GetString(key) + "\"); " + keeping);
                continue;
            }
            if (*v < r.lo || *v > r.hi) {
                qe::LogError(std::string("remote config: ") + key + " " + std::to_string(*v) +
                             " is out of range (" + std::to_string(r.lo) + ".." + std::to_string(r.hi) +
                             "); " + keeping);
                continue;
            }
            // The narrowing loses nothing, since the largest upper bound in the table is 1440.
            qe::Prefs::SetInt(key, int32_t(*v));
        }
        // Texts are stored unchecked, even empty ones, which replace an older stored record.
        for (const char* key : kRecordKeys) qe::Prefs::SetString(key, rc.GetString(key));
    }
    qe::Prefs::Save();

    if (!API::Instance) {
        qe::LogError(
            "remote config: no ads facade to take the fetched records; they stay in the preferences only");
        return;
    }
    DataRemoteConfig& live = API::Instance->DataRemoteConfig;
    ApplyRecord("inter_ad_config", live.inter_Ad_Config);
    ApplyRecord("open_ad_config", live.open_Ad_Config);
    ApplyRecord("rate_config", live.rate_Config);
    ApplyRecord("loading_config", live.loading_Config);
    ApplyRecord("offline_play_on_off", live.offline_play_on_off);
    qe::Prefs::Save();
}

}  // namespace quillo
