/*
 * Logs analytics events and measures time spent in the game. InitAnalytics requests the dependency
 * check; OnDependencies takes the answer, starts remote configuration, raises analyticsInitDone,
 * counts the launch and logs the app open. Events other than login, level start and level end are
 * dropped while that flag is down. Update adds the current stretch to the stored play time and
 * checks the milestones, and pause and quit write the total back to preferences.
 */
#include "services/analytics_event_controler.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/analytics_names.hpp"
#include "platform/time/clock.hpp"
#include "progress/keysave.hpp"
#include "services/analytics_keys.hpp"
#include "services/api.hpp"
#include "services/attribution_tokens.hpp"
#include "services/cloud_remote_config.hpp"
#include "services/game_services.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(AnalyticsEventControler, "AnalyticsEventControler");

namespace {
// The name serves as preference key of the one-time flag, as event name and as the event's only
// parameter, so renaming a milestone makes it fire again for players who already passed it.
struct Milestone {
    int seconds;
    const char* name;
    const char* token;  // attribution token setting, or null
};
// Must stay ascending by seconds: the logging loop stops at the first entry above the play time,
// and entry 0 is its early exit. With 300 placed before 180, a play time of 200 would log nothing.
constexpr std::array<Milestone, 6> kMilestones = {{
    {180, "D0_3_Minutes", "d0_3_minutes"},
    {300, "D0_5_Minutes", "d0_5_minutes"},
    {600, "D0_10_Minutes", "d0_10_minutes"},
    {900, "D0_15_Minutes", nullptr},
    {1200, "D0_20_Minutes", nullptr},
    {1800, "D0_30_Minutes", nullptr},
}};

void Track(const std::string& tokenName, const std::map<std::string, std::string>& partner) {
    std::string token = AttributionTokens::Get(tokenName);
    if (!token.empty()) GameServices::Attribution().TrackEvent(token, partner);
}
}  // namespace

void AnalyticsEventControler::Describe(qe::Describer<AnalyticsEventControler>& d) {
    d.Field("CloudRemoteConfig", &AnalyticsEventControler::CloudRemoteConfig)
        .Field("dependencyStatus", &AnalyticsEventControler::dependencyStatus)
        .Field("analyticsInitDone", &AnalyticsEventControler::analyticsInitDone)
        .Field("timeGamePlay", &AnalyticsEventControler::timeGamePlay)
        .Op("InitAnalytics", &AnalyticsEventControler::InitAnalytics)
        .Op("LogOpenApp", &AnalyticsEventControler::LogOpenApp)
        .Op("Log_D0_Time_Minutes", &AnalyticsEventControler::Log_D0_Time_Minutes)
        .Op("LogShow_checkpoint", &AnalyticsEventControler::LogShow_checkpoint)
        .Op("LogShow_LevelStart", &AnalyticsEventControler::LogShow_LevelStart)
        .Op("LogShow_LevelEnd", &AnalyticsEventControler::LogShow_LevelEnd)
        .Op("LogShow_Finish_Loading", &AnalyticsEventControler::LogShow_Finish_Loading)
        .Op("LogEventOpenFromNotification", &AnalyticsEventControler::LogEventOpenFromNotification)
        .Op("Log_af_inters_api_called", &AnalyticsEventControler::Log_af_inters_api_called)
        .Op("Log_af_inters_ad_eligible", &AnalyticsEventControler::Log_af_inters_ad_eligible)
        .Op("Log_af_inters_displayed", &AnalyticsEventControler::Log_af_inters_displayed)
        .Op("Log_af_rewarded_api_called", &AnalyticsEventControler::Log_af_rewarded_api_called)
        .Op("Log_af_rewarded_ad_eligible", &AnalyticsEventControler::Log_af_rewarded_ad_eligible)
        .Op("Log_af_rewarded_displayed", &AnalyticsEventControler::Log_af_rewarded_displayed)
        .Op("Log_af_rewarded_ad_completed", &AnalyticsEventControler::Log_af_rewarded_ad_completed);
    // The zero-padded names match the methods generated by the header's macro,
    // LogShow_checkpoint_01 to LogShow_checkpoint_20. Each lambda copies n because it runs after
    // the loop has ended.
    for (int n = 1; n <= 20; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "LogShow_checkpoint_%02d", n);
        d.Op(name, std::function<void(AnalyticsEventControler&)>(
                       [n](AnalyticsEventControler& c) { c.LogShow_checkpoint(n); }));
    }
}

bool AnalyticsEventControler::IsReady() {
    return API::Instance && API::Instance->EventControler && API::Instance->EventControler->analyticsInitDone;
}

void AnalyticsEventControler::Awake() {
    // Play time counts from creation even if nobody starts the SDK.
    currentDate = qe::Clock::NowEpoch();
    timeGamePlay = qe::Prefs::GetInt(AnalyticsKeys::D0TimeMinutes);
}

void AnalyticsEventControler::InitAnalytics() {
    currentDate = qe::Clock::NowEpoch();
    // Lowered before the check is requested, so that an answer arriving inside the
    // CheckDependencies call is not overwritten.
    analyticsInitDone = false;
    GameServices::Analytics().LogEvent(qe::AnalyticsNames::kEventLogin);
    // The answer may come after this component is gone, so the callback holds a Ref it can test
    // rather than a bare this.
    qe::Ref<AnalyticsEventControler> self(this);
    GameServices::Analytics().CheckDependencies([self](qe::DependencyStatus status) {
        if (self) self->OnDependencies(status);
    });
}

void AnalyticsEventControler::OnDependencies(qe::DependencyStatus status) {
    dependencyStatus = status;
    if (status != qe::DependencyStatus::Available) {
        qe::LogError(std::string("analytics: could not resolve all dependencies: ") +
                     qe::EnumNames<qe::DependencyStatus>::names[size_t(status)]);
        return;
    }
    quillo::CloudRemoteConfig* remote = CloudRemoteConfig.Get();
    if (!remote) remote = gameObject().GetComponent<quillo::CloudRemoteConfig>();
    if (remote) remote->InitializeRemoteConfig();
    // The order matters: LogOpenApp sends nothing until the flag is up, and it reads the launch
    // count just written. On the second counted launch the count goes from 1 to 2 and Play_2_Times
    // is logged.
    analyticsInitDone = true;
    qe::Prefs::SetInt(AnalyticsKeys::PlayAppTimes, qe::Prefs::GetInt(AnalyticsKeys::PlayAppTimes) + 1);
    LogOpenApp();
}

void AnalyticsEventControler::LogReady(const std::string& name) {
    if (analyticsInitDone) GameServices::Analytics().LogEvent(name);
}

void AnalyticsEventControler::LogOpenApp() {
    const int n = qe::Prefs::GetInt(AnalyticsKeys::PlayAppTimes);
    if (analyticsInitDone && n == 2) GameServices::Analytics().LogEvent("Play_2_Times", {{"Play_2_Times", 2}});
    if (analyticsInitDone && n == 3) GameServices::Analytics().LogEvent("Play_3_Times", {{"Play_3_Times", 3}});
    LogReady("open_app");
}

void AnalyticsEventControler::Update() {
    const int stored = qe::Prefs::GetInt(AnalyticsKeys::D0TimeMinutes);
    // The total that first passes 86400 is still computed, logged and later stored; counting stops
    // from the next frame on.
    if (stored > kCountLimitSeconds || timeGamePlay > kCountLimitSeconds) return;
    // A clock set backwards must not take time away.
    const int64_t elapsed = std::max<int64_t>(0, qe::Clock::NowEpoch() - currentDate);
    // Adds the whole stretch to the stored total instead of one frame's share, so nothing
    // accumulates in memory. With 100 stored and a stretch begun 60 seconds ago the result is 160.
    // The sum is 64-bit and is capped before it is narrowed to int.
    timeGamePlay = int(std::min<int64_t>(stored + elapsed, INT32_MAX));
    Log_D0_Time_Minutes(timeGamePlay);
}

void AnalyticsEventControler::StorePlayTime() {
    // The counter only grows: a stretch that never reached Update (or ran past
    // the limit) must not write a smaller value over the stored one.
    const int stored = qe::Prefs::GetInt(AnalyticsKeys::D0TimeMinutes);
    if (timeGamePlay > stored) qe::Prefs::SetInt(AnalyticsKeys::D0TimeMinutes, timeGamePlay);
    // Runs even when the total did not grow, which also saves the launch count and the milestone
    // and checkpoint flags set without a Save of their own.
    qe::Prefs::Save();
}

// Called on pausing and on resuming, and both must restart the stretch. On pausing, the stretch
// goes into the stored total and would be counted twice if currentDate stayed put; on resuming,
// the restart leaves out the time spent in the background.
void AnalyticsEventControler::OnApplicationPause(bool) {
    currentDate = qe::Clock::NowEpoch();
    StorePlayTime();
}

void AnalyticsEventControler::OnApplicationQuit() { StorePlayTime(); }

void AnalyticsEventControler::Log_D0_Time_Minutes(int t) {
    if (t < kMilestones[0].seconds || !analyticsInitDone) return;
    // Catches up on every milestone already reached: at 650 seconds it logs those of 180, 300 and
    // 600 whose flags are unset, then stops at 900. Because the flags stay unset while analytics
    // is not ready, early milestones are sent late rather than lost.
    for (const Milestone& m : kMilestones) {
        if (m.seconds > t) return;
        if (qe::Prefs::GetInt(m.name) != 0) continue;
        qe::Prefs::SetInt(m.name, 1);
        GameServices::Analytics().LogEvent(m.name, {{m.name, m.name}});
        if (m.token) Track(m.token, {{m.name, m.name}});
    }
}

void AnalyticsEventControler::LogShow_checkpoint(int n) {
    if (n < 1 || n > 20) {
        qe::LogError("analytics: no checkpoint " + std::to_string(n));
        return;
    }
    // Leaves before the flag is written, so a checkpoint reached too early can still be logged by
    // a later call.
    if (!analyticsInitDone) return;
    char name[16];
    std::snprintf(name, sizeof name, "checkpoint_%02d", n);
    if (qe::Prefs::GetInt(name) != 0) return;
    qe::Prefs::SetInt(name, 1);
    GameServices::Analytics().LogEvent(name);
}

void AnalyticsEventControler::LogShow_LevelStart(std::string currentLevel) {
    GameServices::Analytics().LogEvent(qe::AnalyticsNames::kEventLevelStart,
                                       {{qe::AnalyticsNames::kParamLevel, currentLevel}});
}

void AnalyticsEventControler::LogShow_LevelEnd(std::string currentLevel, bool success) {
    GameServices::Analytics().LogEvent(qe::AnalyticsNames::kEventLevelEnd,
                                       {{qe::AnalyticsNames::kParamLevel, currentLevel},
                                        {qe::AnalyticsNames::kParamSuccess, success ? "True" : "False"}});
}

// Fires at most once, and not at all when isGameStart is already 1. Unlike the checkpoints, the
// flag is written whether or not analytics is ready.
void AnalyticsEventControler::LogShow_Finish_Loading(int level) {
    if (qe::Prefs::GetInt(AnalyticsKeys::FinishLoading) == 1 || qe::Prefs::GetInt(Keysave::isGameStart) == 1) return;
    qe::Prefs::SetInt(AnalyticsKeys::FinishLoading, 1);
    qe::Prefs::Save();
    if (analyticsInitDone) GameServices::Analytics().LogEvent("loading_complete", {{"level", level}});
}

void AnalyticsEventControler::LogEventOpenFromNotification(std::string chanel) {
    if (!analyticsInitDone) return;
    GameServices::Analytics().LogEvent("Open_From_Notification",
                                       {{"chanel", chanel}, {"time", qe::Clock::Format(qe::Clock::Now())}});
}

void AnalyticsEventControler::Log_af_inters_api_called() { LogReady("af_inters_api_called"); }
void AnalyticsEventControler::Log_af_inters_ad_eligible() { LogReady("af_inters_ad_eligible"); }
void AnalyticsEventControler::Log_af_inters_displayed() { LogReady("af_inters_displayed"); }
void AnalyticsEventControler::Log_af_rewarded_api_called() { LogReady("af_rewarded_api_called"); }
void AnalyticsEventControler::Log_af_rewarded_ad_eligible() { LogReady("af_rewarded_ad_eligible"); }
void AnalyticsEventControler::Log_af_rewarded_displayed() { LogReady("af_rewarded_displayed"); }
void AnalyticsEventControler::Log_af_rewarded_ad_completed() { LogReady("af_rewarded_ad_completed"); }

}  // namespace quillo
