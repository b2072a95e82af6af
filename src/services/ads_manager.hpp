#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/services/ad_network.hpp"
#include "services/api_data.hpp"

namespace quillo {

// The only component that talks to the ads SDK: loads the four formats,
// shows them for the facade, turns close notifications into the facade's
// callbacks one frame later, shows the app-open ad on returns from the
// background and reports paid impressions to the loggers.
class AdsManager final : public qe::Component {
public:
    static constexpr int64_t APPOPEN_TIMEOUT = 4 * 3600;  // seconds a loaded app-open ad stays usable

    std::function<void()> _onFullClosed;
    std::function<void()> _onVideoRewarded;
    std::shared_ptr<qe::BannerView> BannerView;
    std::shared_ptr<qe::FullScreenAd> Interstitial;
    std::shared_ptr<qe::FullScreenAd> RewardBasedVideo;
    std::shared_ptr<qe::FullScreenAd> appOpenAd;
    quillo::ApiData apiData = ApiData::FromSettings();
    AdUnitInfor _infor;
    bool InitAdsComplete = false;
    bool _isRewarded = false;
    bool IsOpenApp = false;
    int64_t appOpenExpireTime = 0;  // Clock epoch seconds
    int64_t oldTimeOpenAds = 0;     // when the app was last paused
    // Raised when an interstitial is put on screen (the facade's capping).
    qe::Event<> onInterstitialShown;

    void Init();
    void ShowFull(std::function<void()> closedCallback);
    void ShowVideo(std::function<void()> rewardedCallback);
    void ShowAppOpenAd();
    void ShowBanner();
    void HideBanner();

    void RequestBanner();
    void RequestAndLoadInterstitial();
    void RequestAndLoadRewardBasedVideo();
    void RequestAndLoadAppOpenAd();
    qe::AdRequest CreateAdRequest() const;
    void RegisterEventHandlers(const std::shared_ptr<qe::FullScreenAd>& ad);
    void DestroyAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void OnAppStateChanged(qe::AppState state);
    void HandlePaidEvent(const qe::AdValue& value);
    void trackPaidAdEvent(int64_t valueMicros, const std::string& adUnit);
    void PrintStatus(const std::string& message);

    bool interstitialShowing() const { return fullShowing_ != nullptr; }
    int appStateSubscription() const { return appStateListener_; }

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    static void Describe(qe::Describer<AdsManager>& d);

private:
    void OnInitialized();
    void PaidStep(const std::string& label, const qe::AdValue& value, qe::AdFormat format);
    qe::Sequence PaidReport(std::string eventName, qe::AdValue value, std::string adUnit);
    qe::Sequence FullClosedRoutine(std::function<void()> callback);
    qe::Sequence VideoClosedRoutine();

    std::shared_ptr<qe::FullScreenAd> fullShowing_;  // kept until it closes, whatever loads meanwhile
    int interstitialRequest_ = 0;
    int appStateListener_ = 0;
};

}  // namespace quillo
