/*
 * Resolves each service request against one shared state: an override installed through a Use call
 * wins, otherwise the owned default is returned. The two file sinks also remember the data folder
 * that was current when they were made, and their getters rebuild them once that folder differs. A
 * rebuild or a Reset destroys the old object, so callers should fetch the reference for each use
 * and not keep it.
 */
#include "services/game_services.hpp"

#include "platform/services/file_analytics_sink.hpp"
#include "platform/services/file_attribution_sink.hpp"
#include "platform/services/http_remote_config.hpp"
#include "platform/services/services_config.hpp"

namespace quillo {
namespace {
struct State {
    std::unique_ptr<qe::FileAnalyticsSink> analytics;
    std::string analyticsDir;
    std::unique_ptr<qe::FileAttributionSink> attribution;
    std::string attributionDir;
    std::unique_ptr<qe::HttpRemoteConfig> remote;
    // Borrowed pointers: whoever installs one must keep it alive until it is replaced or cleared.
    qe::AnalyticsService* analyticsOverride = nullptr;
    qe::AttributionService* attributionOverride = nullptr;
    qe::RemoteConfigService* remoteOverride = nullptr;
};
// The static is built on the first call, so the state is ready even for code running during static
// initialisation.
State& S() {
    static State s;
    return s;
}
}  // namespace

qe::AnalyticsService& GameServices::Analytics() {
    auto& s = S();
    if (s.analyticsOverride) return *s.analyticsOverride;
    if (!s.analytics || s.analyticsDir != qe::ServicesConfig::DataDir()) {
        // The old sink is destroyed before its successor is constructed, so the two never exist
        // together.
        s.analytics.reset();
        s.analytics = std::make_unique<qe::FileAnalyticsSink>();
        s.analyticsDir = qe::ServicesConfig::DataDir();
    }
    return *s.analytics;
}

qe::AttributionService& GameServices::Attribution() {
    auto& s = S();
    if (s.attributionOverride) return *s.attributionOverride;
    if (!s.attribution || s.attributionDir != qe::ServicesConfig::DataDir()) {
        s.attribution.reset();
        s.attribution = std::make_unique<qe::FileAttributionSink>();
        s.attributionDir = qe::ServicesConfig::DataDir();
    }
    return *s.attribution;
}

qe::RemoteConfigService& GameServices::RemoteConfig() {
    auto& s = S();
    if (s.remoteOverride) return *s.remoteOverride;
    // Not tied to the data folder, unlike the sinks, so it lasts until Reset.
    if (!s.remote) s.remote = std::make_unique<qe::HttpRemoteConfig>();
    return *s.remote;
}

void GameServices::UseAnalytics(qe::AnalyticsService* svc) { S().analyticsOverride = svc; }
void GameServices::UseAttribution(qe::AttributionService* svc) { S().attributionOverride = svc; }
void GameServices::UseRemoteConfig(qe::RemoteConfigService* svc) { S().remoteOverride = svc; }

void GameServices::Reset() {
    auto& s = S();
    s.analytics.reset();
    s.attribution.reset();
    s.remote.reset();
    s.analyticsDir.clear();
    s.attributionDir.clear();
    s.analyticsOverride = nullptr;
    s.attributionOverride = nullptr;
    s.remoteOverride = nullptr;
}

}  // namespace quillo
