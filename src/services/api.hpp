#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "services/data_remote_config.hpp"

namespace quillo {

class AnalyticsEventControler;
class AdsManager;

// The one place the game asks for ads. It decides whether an ad may be shown
// at all (capture mode, SDK not ready, interstitial capping) and always hands
// the caller its callback when none is shown. It also holds the analytics
// logger and the live remote configuration record, and starts both SDKs.
// One per run (Instance); a later copy removes itself at the end of the frame.
class API final : public qe::Component {
public:
    static API* Instance;

    qe::Ref<quillo::AdsManager> AdsManager;
    qe::Ref<quillo::AnalyticsEventControler> EventControler;
    int64_t dateShowFull = 0;  // Clock epoch seconds: reference of the interstitial capping
    bool IsModeMaketing = false;
    quillo::DataRemoteConfig DataRemoteConfig;

    void ShowFull(std::function<void()> closedCallback);
    void ShowVideo(std::function<void()> rewardedCallback);
    void ShowBanner();
    void HideBanner();
    void ShowOpenAppLoading();
    // Resolves services.dns_host (bounded by services.dns_timeout_seconds); blocks the caller.
    bool IsConnectedToInternet();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<API>& d);

private:
    bool duplicate_ = false;
    int shownHandler_ = 0;
};

}  // namespace quillo
