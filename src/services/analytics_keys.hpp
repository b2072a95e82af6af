#pragma once

namespace quillo {

// Preference keys of the analytics bookkeeping (one-time flags are named
// after their events and built where they are used).
struct AnalyticsKeys final {
    static constexpr const char* FinishLoading = "Finish_Loading";
    static constexpr const char* PlayAppTimes = "Play_App_Times";
    static constexpr const char* D0TimeMinutes = "D0_Time_Minutes";  // seconds, despite the name
    static constexpr const char* WatchAdsFull = "Watch_Ads_Ful";
    static constexpr const char* WatchAdsRewarded = "Watch_Ads_Rewarded";
    static constexpr const char* WatchAdsBanner = "Watch_Ads_Banner";
    static constexpr const char* AdsBannerInter = "Ads_Banner_Inter";
    static constexpr const char* AdsBannerInterRev = "Ads_Banner_Inter_REV";  // float, micros
};

}  // namespace quillo
