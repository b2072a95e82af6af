#pragma once
#include <cstdint>
#include <string>

#include "platform/services/ad_types.hpp"

namespace qe {

// How the local ad network behaves, from the "services" settings:
//   ads_init_seconds, ads_load_seconds, ads_countdown_seconds,
//   ads_banner_refresh_seconds (0: never)  — numbers >= 0
//   ads_fill_rate, ads_show_failure_rate   — 0..1
//   ads_paid_micros {"banner", "interstitial", "rewarded", "app_open"} — integers >= 0
//   ads_paid_currency (text), ads_paid_precision ("Unknown", "Estimated", "PublisherProvided", "Precise")
// A malformed value falls back to its default with a log line.
struct AdBehaviour {
    double initSeconds = 0.5;
    double loadSeconds = 1.0;
    double countdownSeconds = 5;
    double bannerRefreshSeconds = 30;
    double fillRate = 1.0;
    double showFailureRate = 0.0;
    int64_t bannerMicros = 120;
    int64_t interstitialMicros = 1500;
    int64_t rewardedMicros = 4200;
    int64_t appOpenMicros = 900;
    std::string currency = "USD";
    AdPrecision precision = AdPrecision::Estimated;

    static AdBehaviour FromSettings();
    AdValue PaidValue(AdFormat format) const;
};

}  // namespace qe
