/*
 * Maps the ad enums to fixed names, some of which other code compares against.
 */
#include "platform/services/ad_types.hpp"

namespace qe {

// AdOverlay tests its kind against "rewarded" and "banner", so these spellings must stay in step
// with it.
const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app_open";
    }
    return "unknown";
}

// These are also the spellings accepted for the ads_paid_precision setting.
const char* AdPrecisionName(AdPrecision p) {
    switch (p) {
        case AdPrecision::Unknown: return "Unknown";
        case AdPrecision::Estimated: return "Estimated";
        case AdPrecision::PublisherProvided: return "PublisherProvided";
        case AdPrecision::Precise: return "Precise";
    }
    return "Unknown";
}

const char* AppStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

}  // namespace qe
