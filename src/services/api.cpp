/*
 * Gates the game's ad requests and passes the permitted ones to the ads adapter. Awake elects the
 * single instance, finds the adapter and the logger on its own object and starts analytics; Start
 * then initializes the ads. Interstitials are spaced by dateShowFull, which moves when the adapter
 * reports one on screen, not when one is requested.
 */
#include "services/api.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/network.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_event_controler.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(API, "API");

API* API::Instance = nullptr;

namespace {
// Moving the capping reference back this far satisfies any capping_time up to 86400 seconds.
constexpr int64_t kOneDay = 86400;

double DnsTimeoutSeconds() {
    constexpr double kDefault = 3;
    const auto& s = qe::Settings::Section("services");
    auto it = s.find("dns_timeout_seconds");
    // A missing setting falls back silently, while a present but unusable one is logged. The type
    // is tested before the conversion, so text never reaches get; 0.5 is accepted, 0 and -1 give
    // 3.
    if (it == s.end()) return kDefault;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0) {
        qe::LogError("settings: services.dns_timeout_seconds must be a positive number; using 3");
        return kDefault;
    }
    return it->get<double>();
}
}  // namespace

void API::Describe(qe::Describer<API>& d) {
    d.Field("AdsManager", &API::AdsManager)
        .Field("EventControler", &API::EventControler)
        .Field("IsModeMaketing", &API::IsModeMaketing)
        .Field("DataRemoteConfig", &API::DataRemoteConfig)
        .Op("ShowFull", std::function<void(API&)>([](API& a) { a.ShowFull(nullptr); }))
        .Op("ShowVideo", std::function<void(API&)>([](API& a) {
                a.ShowVideo([] { qe::Log("API: reward granted"); });
            }))
        .Op("ShowBanner", &API::ShowBanner)
        .Op("HideBanner", &API::HideBanner)
        .Op("ShowOpenAppLoading", &API::ShowOpenAppLoading)
        .Op("IsConnectedToInternet", &API::IsConnectedToInternet);
}

void API::Awake() {
    if (Instance && Instance != this) {
        // Destruction is deferred, so Start may still run on this copy; the flag keeps it from
        // initializing the ads a second time.
        duplicate_ = true;
        qe::Destroy(&gameObject());
    } else {
        qe::DontDestroyOnLoad(&gameObject());
        Instance = this;
        if (!EventControler) EventControler.Reset(gameObject().GetComponent<AnalyticsEventControler>());
        if (!AdsManager) AdsManager.Reset(gameObject().GetComponent<quillo::AdsManager>());
        if (AdsManager) {
            // Capping counts from the moment the last interstitial went on screen.
            shownHandler_ = AdsManager->onInterstitialShown.Add([this] { dateShowFull = qe::Clock::NowEpoch(); });
        }
        if (EventControler) EventControler->InitAnalytics();
        else qe::LogError("API: no analytics logger on the facade; analytics stays off");
    }
    // The first interstitial of a run is never held back by capping.
    dateShowFull = qe::Clock::NowEpoch() - kOneDay;
}

void API::Start() {
    if (duplicate_ || Instance != this) return;
    if (AdsManager) AdsManager->Init();
    else qe::LogError("API: no ads adapter on the facade; no ads this run");
}

void API::OnDestroy() {
    // A handler id of 0 means nothing was subscribed, as on a duplicate. The handler captures this
    // and must not outlive the facade.
    if (AdsManager && shownHandler_) AdsManager->onInterstitialShown.Remove(shownHandler_);
    // A duplicate being destroyed must leave the live instance in place.
    if (Instance == this) Instance = nullptr;
}

void API::ShowFull(std::function<void()> closedCallback) {
    if (IsModeMaketing) {
        if (closedCallback) closedCallback();
        return;
    }
    // With a capping_time of 60 and an interstitial shown at 1000, a request at 1040 gets its
    // callback at once and one at 1060 goes to the adapter. Each path either runs the callback
    // here or hands it over, never both.
    const double elapsed = double(qe::Clock::NowEpoch() - dateShowFull);
    quillo::AdsManager* ads = AdsManager.Get();
    if (!ads || !ads->InitAdsComplete) {
        if (closedCallback) closedCallback();
    } else if (elapsed >= DataRemoteConfig.inter_Ad_Config.capping_time) {
        if (EventControler) EventControler->Log_af_inters_api_called();
        ads->ShowFull(std::move(closedCallback));
    } else if (closedCallback) {
        closedCallback();
    }
    if (EventControler) EventControler->Log_af_inters_ad_eligible();
}

void API::ShowVideo(std::function<void()> rewardedCallback) {
    if (IsModeMaketing) {
        if (rewardedCallback) rewardedCallback();
        return;
    }
    quillo::AdsManager* ads = AdsManager.Get();
    if (ads && ads->InitAdsComplete) ads->ShowVideo(std::move(rewardedCallback));
    if (EventControler) EventControler->Log_af_rewarded_ad_eligible();
}

void API::ShowBanner() {
    if (IsModeMaketing) return;
    quillo::AdsManager* ads = AdsManager.Get();
    if (ads && ads->InitAdsComplete && ads->BannerView) ads->ShowBanner();
}

// Skips the capture mode test that ShowBanner makes, so a banner already visible can be hidden
// after the mode is switched on.
void API::HideBanner() {
    quillo::AdsManager* ads = AdsManager.Get();
    if (ads && ads->BannerView) ads->HideBanner();
}

void API::ShowOpenAppLoading() {
    quillo::AdsManager* ads = AdsManager.Get();
    if (!ads) return;
    // Set first so that the flag is already up while ShowAppOpenAd runs.
    ads->IsOpenApp = true;
    ads->ShowAppOpenAd();
}

bool API::IsConnectedToInternet() {
    return qe::Network::ResolveHost(qe::ServicesConfig::DnsHost(), DnsTimeoutSeconds()).ok;
}

}  // namespace quillo
