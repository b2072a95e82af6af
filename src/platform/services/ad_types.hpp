#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qe {

// The vocabulary shared by the ad network interface and its users.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// How exact a paid-impression value is.
enum class AdPrecision { Unknown, Estimated, PublisherProvided, Precise };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AppState { Background, Foreground };

// A paid impression: the value in micros (millionths of the currency unit).
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
    AdPrecision precision = AdPrecision::Unknown;
};

struct AdError {
    std::string message;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

// Notifications of one ad. The network delivers them on the main thread,
// never inside the call that caused them; an empty handler is skipped.
struct AdEventHandlers {
    std::function<void()> onLoaded;                        // banners
    std::function<void(const AdError&)> onLoadFailed;      // banners
    std::function<void()> onOpened;                        // full-screen content opened
    std::function<void()> onClosed;                        // full-screen content closed
    std::function<void()> onImpression;
    std::function<void()> onClick;
    std::function<void(const AdError&)> onShowFailed;
    std::function<void(const AdValue&)> onPaid;
};

const char* AdFormatName(AdFormat f);
const char* AdPrecisionName(AdPrecision p);
const char* AppStateName(AppState s);

}  // namespace qe
