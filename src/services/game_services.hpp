#pragma once
#include <memory>
#include <string>

#include "platform/services/analytics_service.hpp"
#include "platform/services/attribution_service.hpp"
#include "platform/services/remote_config_service.hpp"

namespace quillo {

// The SDK stand-ins the game's service components talk to. Each is made on
// first use; the file sinks are made again when the data folder changes, as
// they write into it. Tests may put their own in (Use*) or start afresh (Reset).
class GameServices final {
public:
    static qe::AnalyticsService& Analytics();
    static qe::AttributionService& Attribution();
    static qe::RemoteConfigService& RemoteConfig();

    // Not owned; null goes back to the stand-in.
    static void UseAnalytics(qe::AnalyticsService* s);
    static void UseAttribution(qe::AttributionService* s);
    static void UseRemoteConfig(qe::RemoteConfigService* s);
    // Drops every stand-in made so far (tests).
    static void Reset();
};

}  // namespace quillo
