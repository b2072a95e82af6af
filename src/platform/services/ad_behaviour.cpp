/*
 * Reads the local ad network's tuning from the "services" settings, key by key, over a struct that
 * already holds the defaults. A missing key keeps its default silently and a malformed one keeps
 * it with an error line, so one bad value does not affect the others. PaidValue then combines the
 * amount for a format with the shared currency and precision.
 */
#include "platform/services/ad_behaviour.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {
// On entry out holds the default, which is why it can be left alone on failure and printed as the
// value in use. Both bounds are allowed: with 0 to 1, a fill rate of 1 is taken, while 1.5 is
// refused and 1.0 stays. The type test comes first because get<double> throws on a string.
void ReadNumber(const nlohmann::json& s, const char* key, double lo, double hi, double& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
        LogError(std::string("settings: services.") + key + " must be a number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + "; using " + std::to_string(out));
        return;
    }
    out = it->get<double>();
}

// Only JSON integers pass, so 1500 is taken but 1500.0 is refused and the default stays.
void ReadMicros(const nlohmann::json& paid, const char* key, int64_t& out) {
    auto it = paid.find(key);
    if (it == paid.end()) return;
    if (!it->is_number_integer() || it->get<int64_t>() < 0) {
        LogError(std::string("settings: services.ads_paid_micros.") + key +
                 " must be a whole number of micros >= 0; using " + std::to_string(out));
        return;
    }
    out = it->get<int64_t>();
}
}  // namespace

AdBehaviour AdBehaviour::FromSettings() {
    AdBehaviour b;
    const auto& s = Settings::Section("services");
    constexpr double kLong = 3600;
    ReadNumber(s, "ads_init_seconds", 0, kLong, b.initSeconds);
    ReadNumber(s, "ads_load_seconds", 0, kLong, b.loadSeconds);
    ReadNumber(s, "ads_countdown_seconds", 0, kLong, b.countdownSeconds);
    ReadNumber(s, "ads_banner_refresh_seconds", 0, kLong, b.bannerRefreshSeconds);
    ReadNumber(s, "ads_fill_rate", 0, 1, b.fillRate);
    ReadNumber(s, "ads_show_failure_rate", 0, 1, b.showFailureRate);
    if (auto it = s.find("ads_paid_micros"); it != s.end()) {
        if (!it->is_object()) {
            LogError("settings: services.ads_paid_micros must be an object of micros per format; using the defaults");
        } else {
            ReadMicros(*it, "banner", b.bannerMicros);
            ReadMicros(*it, "interstitial", b.interstitialMicros);
            ReadMicros(*it, "rewarded", b.rewardedMicros);
            ReadMicros(*it, "app_open", b.appOpenMicros);
        }
    }
    if (auto it = s.find("ads_paid_currency"); it != s.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) b.currency = it->get<std::string>();
        else LogError("settings: services.ads_paid_currency must be a currency code; using " + b.currency);
    }
    // The setting is compared with the names AdPrecisionName returns, so the match is exact, case
    // included. A value that is not a string matches none of them and ends in the same error line.
    if (auto it = s.find("ads_paid_precision"); it != s.end()) {
        bool found = false;
        for (AdPrecision p : {AdPrecision::Unknown, AdPrecision::Estimated, AdPrecision::PublisherProvided,
                              AdPrecision::Precise})
            if (it->is_string() && it->get<std::string>() == AdPrecisionName(p)) {
                b.precision = p;
                found = true;
            }
        if (!found)
            LogError(std::string("settings: services.ads_paid_precision must be Unknown, Estimated, "
                                 "PublisherProvided or Precise; using ") +
                     AdPrecisionName(b.precision));
    }
    return b;
}

// With the defaults, a rewarded ad gives 4200 micros, which is 0.0042 USD.
AdValue AdBehaviour::PaidValue(AdFormat format) const {
    int64_t micros = 0;
    switch (format) {
        case AdFormat::Banner: micros = bannerMicros; break;
        case AdFormat::Interstitial: micros = interstitialMicros; break;
        case AdFormat::Rewarded: micros = rewardedMicros; break;
        case AdFormat::AppOpen: micros = appOpenMicros; break;
    }
    return {micros, currency, precision};
}

}  // namespace qe
