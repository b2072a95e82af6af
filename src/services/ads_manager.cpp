/*
 * Loads, shows and reports the game's four ad formats through one ad network. Init picks a set of
 * ad units and starts the network; its answer requests the enabled formats, whose events then call
 * back into this component. An interstitial or rewarded video holds its caller's callback until it
 * closes, while app-open ads follow a return to the app. Paid events go to analytics and, for a
 * rewarded video, also set the flag that decides the reward. Callbacks that touch the component
 * check a qe::Ref first, as they can arrive after it is gone.
 */
#include "services/ads_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/analytics_names.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/time/clock.hpp"
#include "progress/keysave.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/event_controller.hpp"
#include "services/game_services.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(AdsManager, "AdsManager");

namespace {
qe::AdNetwork& Net() { return qe::AdNetwork::Current(); }

// Null while no API instance exists, so callers test the result before logging.
AnalyticsEventControler* Logger() {
    return API::Instance ? API::Instance->EventControler.Get() : nullptr;
}
}  // namespace

// ShowFull and ShowVideo take a callback, so their ops are wrapped in lambdas that pass none; a
// video started this way can set _isRewarded but has nobody to call.
void AdsManager::Describe(qe::Describer<AdsManager>& d) {
    d.Field("apiData", &AdsManager::apiData)
        .Field("_infor", &AdsManager::_infor)
        .Field("InitAdsComplete", &AdsManager::InitAdsComplete)
        .Field("_isRewarded", &AdsManager::_isRewarded)
        .Field("IsOpenApp", &AdsManager::IsOpenApp)
        .Op("Init", &AdsManager::Init)
        .Op("ShowFull", std::function<void(AdsManager&)>([](AdsManager& m) { m.ShowFull(nullptr); }))
        .Op("ShowVideo", std::function<void(AdsManager&)>([](AdsManager& m) { m.ShowVideo(nullptr); }))
        .Op("ShowAppOpenAd", &AdsManager::ShowAppOpenAd)
        .Op("ShowBanner", &AdsManager::ShowBanner)
        .Op("HideBanner", &AdsManager::HideBanner);
}

void AdsManager::PrintStatus(const std::string& message) { qe::Log(message); }

// The keyword is optional: a missing, non-text or empty setting leaves the request without one.
qe::AdRequest AdsManager::CreateAdRequest() const {
    qe::AdRequest r;
    const auto& s = qe::Settings::Section("services");
    auto it = s.find("ads_request_keyword");
    if (it != s.end() && it->is_string() && !it->get<std::string>().empty()) r.keywords.push_back(it->get<std::string>());
    return r;
}

// The unit set is copied into _infor, so a later change to apiData has no effect until Init runs
// again. InitAdsComplete stays false until the network answers.
void AdsManager::Init() {
    _infor = apiData.IsModeTest ? apiData.TestInfor.AdUnits : apiData.AndroidInfor.AdUnits;
    InitAdsComplete = false;
    qe::Ref<AdsManager> self(this);
    Net().Initialize([self] {
        if (self) self->OnInitialized();
    });
}

void AdsManager::OnInitialized() {
    PrintStatus(_infor.AppId);
    InitAdsComplete = true;
    if (_infor.IsUseBanner) RequestBanner();
    if (_infor.IsUseFull) RequestAndLoadInterstitial();
    if (_infor.IsUseVideo) RequestAndLoadRewardBasedVideo();
    if (_infor.IsUseOpenApp) {
        IsOpenApp = false;
        RequestAndLoadAppOpenAd();
        // Init may run more than once; the id kept from the first registration stops a second
        // listener from handling each state change twice.
        if (!appStateListener_) {
            qe::Ref<AdsManager> self(this);
            appStateListener_ = Net().AddAppStateListener([self](qe::AppState s) {
                if (self) self->OnAppStateChanged(s);
            });
        }
    }
}

// ---- banner ----

void AdsManager::RequestBanner() {
    PrintStatus("Requesting Banner ad.");
    if (BannerView) BannerView->Destroy();
    BannerView = Net().CreateBannerView(_infor.BannerId, _infor.BannerPosition);
    qe::Ref<AdsManager> self(this);
    auto& e = BannerView->events;
    e.onLoaded = [self] {
        if (self) self->PrintStatus("Banner ad loaded.");
    };
    e.onLoadFailed = [self](const qe::AdError& err) {
        if (self) self->PrintStatus("Banner ad failed to load with error: " + err.message);
    };
    e.onImpression = [self] {
        if (self) self->PrintStatus("Banner ad recorded an impression.");
    };
    e.onClick = [self] {
        if (self) self->PrintStatus("Banner ad recorded a click.");
    };
    e.onOpened = [self] {
        if (self) self->PrintStatus("Banner ad opening.");
    };
    e.onClosed = [self] {
        if (self) self->PrintStatus("Banner ad closed.");
    };
    e.onPaid = [self](const qe::AdValue& v) {
        if (self) self->PaidStep("Banner ad received a paid event.", v, qe::AdFormat::Banner);
    };
    // The handlers are in place before loading starts, so an event raised during LoadAd already
    // finds them.
    BannerView->LoadAd(CreateAdRequest());
    BannerView->Show();
}

void AdsManager::ShowBanner() {
    if (BannerView) BannerView->Show();
}

void AdsManager::HideBanner() {
    if (BannerView) BannerView->Hide();
}

// ---- interstitial ----

void AdsManager::RequestAndLoadInterstitial() {
    PrintStatus("Requesting Interstitial ad.");
    // The ad on screen stays alive until it closes; only a waiting one is dropped.
    if (Interstitial && Interstitial != fullShowing_) Interstitial->Destroy();
    // Drops only this reference: an ad on screen is still held by fullShowing_.
    Interstitial.reset();
    // Numbers the requests so that only the newest answer is kept: if request 4 is still open when
    // 5 starts, the answer to 4 finds 4 != 5 and its ad is destroyed.
    const int request = ++interstitialRequest_;
    qe::Ref<AdsManager> self(this);
    Net().Load(qe::AdFormat::Interstitial, _infor.FullId, CreateAdRequest(),
               [self, request](std::shared_ptr<qe::FullScreenAd> ad, std::optional<qe::AdError> error) {
                   if (!self || request != self->interstitialRequest_) {
                       // A newer request took over; this answer is not wanted.
                       if (ad) ad->Destroy();
                       return;
                   }
                   if (error) {
                       self->PrintStatus("Interstitial ad failed to load with error: " + error->message);
                       return;
                   }
                   if (!ad) {
                       self->PrintStatus("Interstitial ad failed to load.");
                       return;
                   }
                   self->PrintStatus("Interstitial ad loaded.");
                   self->Interstitial = ad;
                   // These handlers belong to the ad itself, so they capture self and not ad; a
                   // shared_ptr to the ad in its own events would form a cycle and keep it alive.
                   auto& e = ad->events;
                   e.onOpened = [self] {
                       if (self) self->PrintStatus("Interstitial ad opening.");
                   };
                   e.onClosed = [self] {
                       if (!self) return;
                       self->PrintStatus("Interstitial ad closed.");
                       // Disarms the app-open ad: the state change that may follow this close then
                       // only sets IsOpenApp again and shows nothing.
                       self->IsOpenApp = false;
                       self->fullShowing_.reset();
                       // The callback leaves the member before the routine waits a frame, so a
                       // ShowFull during that frame can neither overwrite nor clear it.
                       auto cb = std::move(self->_onFullClosed);
                       self->_onFullClosed = nullptr;
                       self->StartSequence(self->FullClosedRoutine(std::move(cb)));
                   };
                   e.onImpression = [self] {
                       if (self) self->PrintStatus("Interstitial ad recorded an impression.");
                   };
                   e.onClick = [self] {
                       if (self) self->PrintStatus("Interstitial ad recorded a click.");
                   };
                   e.onShowFailed = [self](const qe::AdError& err) {
                       if (!self) return;
                       self->PrintStatus("Interstitial ad failed to show with error: " + err.message);
                       // The screen that asked is still waiting: give it its callback as a close would.
                       self->fullShowing_.reset();
                       auto cb = std::move(self->_onFullClosed);
                       self->_onFullClosed = nullptr;
                       self->StartSequence(self->FullClosedRoutine(std::move(cb)));
                   };
                   e.onPaid = [self](const qe::AdValue& v) {
                       if (self) self->PaidStep("Interstitial ad received a paid event.", v, qe::AdFormat::Interstitial);
                   };
               });
}

// The callback runs in both cases: with an ad ready it waits for the close or a failed show,
// otherwise it runs at once so the caller can go on, and a new ad is requested.
void AdsManager::ShowFull(std::function<void()> closedCallback) {
    if (Interstitial && Interstitial->CanShowAd()) {
        _onFullClosed = std::move(closedCallback);
        // Set before Show because a failure reported from inside that call clears it; assigned
        // afterwards, it would mark an ad that is not on screen.
        fullShowing_ = Interstitial;
        Interstitial->Show();
        if (auto* log = Logger()) log->Log_af_inters_displayed();
        onInterstitialShown.Invoke();
        return;
    }
    if (closedCallback) closedCallback();
    // While one is on screen its own callback stays pending.
    if (!fullShowing_) _onFullClosed = nullptr;
    RequestAndLoadInterstitial();
}

// The callback is a by-value parameter so that the coroutine owns it across the wait. It runs one
// frame after the ad's event, outside the ad's own handler, and before the next load starts.
qe::Sequence AdsManager::FullClosedRoutine(std::function<void()> callback) {
    co_await qe::NextFrame();
    if (callback) callback();
    RequestAndLoadInterstitial();
}

// ---- rewarded ----

void AdsManager::RequestAndLoadRewardBasedVideo() {
    PrintStatus("Requesting Rewarded ad.");
    qe::Ref<AdsManager> self(this);
    Net().Load(qe::AdFormat::Rewarded, _infor.VideoId, CreateAdRequest(),
               [self](std::shared_ptr<qe::FullScreenAd> ad, std::optional<qe::AdError> error) {
                   if (!self) {
                       if (ad) ad->Destroy();
                       return;
                   }
                   if (error) {
                       self->PrintStatus("Rewarded ad failed to load with error: " + error->message);
                       return;
                   }
                   if (!ad) {
                       self->PrintStatus("Rewarded ad failed to load.");
                       return;
                   }
                   self->PrintStatus("Rewarded ad loaded.");
                   self->RewardBasedVideo = ad;
                   auto& e = ad->events;
                   e.onOpened = [self] {
                       if (!self) return;
                       self->PrintStatus("Rewarded ad opening.");
                       if (auto* log = Logger()) log->Log_af_rewarded_displayed();
                   };
                   e.onClosed = [self] {
                       if (!self) return;
                       self->PrintStatus("Rewarded ad closed.");
                       self->IsOpenApp = false;
                       self->StartSequence(self->VideoClosedRoutine());
                   };
                   e.onImpression = [self] {
                       if (self) self->PrintStatus("Rewarded ad recorded an impression.");
                   };
                   e.onClick = [self] {
                       if (self) self->PrintStatus("Rewarded ad recorded a click.");
                   };
                   e.onShowFailed = [self](const qe::AdError& err) {
                       if (!self) return;
                       self->PrintStatus("Rewarded ad failed to show with error: " + err.message);
                       self->_onVideoRewarded = nullptr;  // no video, no reward
                   };
                   e.onPaid = [self](const qe::AdValue& v) {
                       if (self) self->PaidStep("Rewarded ad received a paid event.", v, qe::AdFormat::Rewarded);
                   };
               });
}

// Unlike ShowFull, a call with no ad ready drops the callback without running it, since it stands
// for a reward; the call only starts a load for a later try.
void AdsManager::ShowVideo(std::function<void()> rewardedCallback) {
    if (!RewardBasedVideo || !RewardBasedVideo->CanShowAd()) {
        RequestAndLoadRewardBasedVideo();
        return;
    }
    _onVideoRewarded = std::move(rewardedCallback);
    _isRewarded = false;  // only a paid impression of this showing counts
    RewardBasedVideo->Show();
    if (auto* log = Logger()) log->Log_af_rewarded_api_called();
}

// The wait also lets a paid event that arrives just after the close still set _isRewarded, as the
// flag is read only afterwards. Flag and callback are both cleared before cb runs, so a callback
// that calls ShowVideo again does not have its new state wiped.
qe::Sequence AdsManager::VideoClosedRoutine() {
    co_await qe::NextFrame();
    RequestAndLoadRewardBasedVideo();
    auto cb = std::move(_onVideoRewarded);
    _onVideoRewarded = nullptr;
    const bool rewarded = _isRewarded;
    _isRewarded = false;
    if (rewarded && cb) cb();
}

// ---- paid impressions ----

void AdsManager::PaidStep(const std::string& label, const qe::AdValue& v, qe::AdFormat format) {
    PrintStatus(label + " (currency: " + v.currencyCode + ", value: " + std::to_string(v.valueMicros));
    EventController* ec = EventController::Instance;
    switch (format) {
        case qe::AdFormat::Interstitial:
            StartSequence(PaidReport("paid_ad_impression_interstitial", v, _infor.FullId));
            if (ec) ec->LogShow_Ads_Full();
            if (ec) ec->LogShow_Ads_Banner_Inter(float(v.valueMicros));
            break;
        case qe::AdFormat::Rewarded:
            // This is where a video earns its reward: VideoClosedRoutine runs the callback only if
            // this was set after ShowVideo cleared it.
            _isRewarded = true;
            if (auto* log = Logger()) log->Log_af_rewarded_ad_completed();
            StartSequence(PaidReport("paid_ad_impression_video", v, _infor.VideoId));
            if (ec) ec->LogShow_Ads_Rewarded();
            break;
        case qe::AdFormat::Banner:
            StartSequence(PaidReport("paid_ad_impression_banner", v, _infor.BannerId));
            if (ec) ec->LogShow_Ads_Banner();
            if (ec) ec->LogShow_Ads_Banner_Inter(float(v.valueMicros));
            break;
        case qe::AdFormat::AppOpen:
            HandlePaidEvent(v);
            break;
    }
}

// All parameters are taken by value because the coroutine uses them after the wait, when the
// caller's references may be gone. Readiness is checked after the wait, and a report that comes
// too early is dropped, not queued.
qe::Sequence AdsManager::PaidReport(std::string eventName, qe::AdValue value, std::string adUnit) {
    co_await qe::NextFrame();
    if (!AnalyticsEventControler::IsReady()) co_return;
    GameServices::Analytics().LogEvent(eventName, {{"valuemicros", value.valueMicros},
                                                   {"precision", qe::AdPrecisionName(value.precision)},
                                                   {"adunitid", adUnit},
                                                   {"currency", "USD"}});
    trackPaidAdEvent(value.valueMicros, adUnit);
}

// Micros are millionths of a currency unit, so 2500 is sent as 0.0025. The level is the stored one
// plus 1: a stored 0 goes out as "1".
void AdsManager::trackPaidAdEvent(int64_t valueMicros, const std::string& adUnit) {
    if (!AnalyticsEventControler::IsReady()) return;
    GameServices::Analytics().LogEvent(
        "ad_revenue_sdk", {{qe::AnalyticsNames::kParamValue, double(valueMicros) / 1000000.0},
                           {qe::AnalyticsNames::kParamCurrency, "USD"},
                           {"ad_format", adUnit},
                           {qe::AnalyticsNames::kParamLevel, std::to_string(qe::Prefs::GetInt(Keysave::level) + 1)}});
}

// ---- app-open ----

void AdsManager::RequestAndLoadAppOpenAd() {
    // Destroys the current ad before asking for another, so a failed load leaves none available.
    DestroyAppOpenAd();
    PrintStatus("Loading the app open ad.");
    qe::Ref<AdsManager> self(this);
    Net().Load(qe::AdFormat::AppOpen, _infor.OpenAppId, qe::AdRequest{},
               [self](std::shared_ptr<qe::FullScreenAd> ad, std::optional<qe::AdError> error) {
                   if (!self) {
                       if (ad) ad->Destroy();
                       return;
                   }
                   if (error || !ad) {
                       qe::LogError("app open ad failed to load an ad with error : " +
                                    (error ? error->message : std::string("no ad")));
                       return;
                   }
                   self->PrintStatus("App open ad loaded with response : " + ad->ResponseInfo());
                   self->appOpenAd = ad;
                   // The lifetime counts from the load and not from the request; at exactly this
                   // time IsAppOpenAdAvailable already says no.
                   self->appOpenExpireTime = qe::Clock::NowEpoch() + APPOPEN_TIMEOUT;
                   self->RegisterEventHandlers(ad);
               });
}

void AdsManager::RegisterEventHandlers(const std::shared_ptr<qe::FullScreenAd>& ad) {
    qe::Ref<AdsManager> self(this);
    auto& e = ad->events;
    e.onPaid = [self](const qe::AdValue& v) {
        if (!self) return;
        self->PrintStatus("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
        self->HandlePaidEvent(v);
    };
    e.onImpression = [self] {
        if (self) self->PrintStatus("App open ad recorded an impression.");
    };
    e.onClick = [self] {
        if (self) self->PrintStatus("App open ad was clicked.");
    };
    e.onOpened = [self] {
        if (self) self->PrintStatus("App open ad full screen content opened.");
    };
    e.onClosed = [self] {
        if (self) self->PrintStatus("App open ad full screen content closed.");
    };
    e.onShowFailed = [](const qe::AdError& err) {
        qe::LogError("App open ad failed to open full screen content with error : " + err.message);
    };
}

void AdsManager::DestroyAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

bool AdsManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && qe::Clock::NowEpoch() < appOpenExpireTime;
}

void AdsManager::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

// Posted to the main thread with a copy of value, because the reference belongs to the event and
// may be gone when the task runs. Analytics readiness and the unit id are read at that later
// moment.
void AdsManager::HandlePaidEvent(const qe::AdValue& value) {
    qe::Ref<AdsManager> self(this);
    qe::MainThread::Post([self, value] {
        if (!self || !AnalyticsEventControler::IsReady()) return;
        GameServices::Analytics().LogEvent("paid_ad_impression_app_open",
                                           {{"valuemicros", value.valueMicros},
                                            {"precision", qe::AdPrecisionName(value.precision)},
                                            {"adunitid", self->_infor.OpenAppId},
                                            {"currency", "USD"}});
        self->trackPaidAdEvent(value.valueMicros, self->_infor.OpenAppId);
    });
}

// Works in two steps. With IsOpenApp false, any change only sets it to true; with it true, a
// change to foreground may show an ad and a change to background does nothing. After start, a
// background then foreground therefore arms and then shows, while a foreground right after a
// closed interstitial only arms.
void AdsManager::OnAppStateChanged(qe::AppState state) {
    PrintStatus(std::string("App State is ") + qe::AppStateName(state));
    qe::Ref<AdsManager> self(this);
    qe::MainThread::Post([self, state] {
        if (!self) return;
        if (state == qe::AppState::Foreground && self->IsOpenApp) {
            const open_ad_config cfg = API::Instance ? API::Instance->DataRemoteConfig.open_Ad_Config : open_ad_config{};
            // The gap is measured from the last pause: with capping_time 30 and a pause at 1000, a
            // return at 1020 gives 20 and shows nothing, while 1030 gives 30 and passes.
            if (cfg.on && double(qe::Clock::NowEpoch() - self->oldTimeOpenAds) >= cfg.capping_time)
                self->ShowAppOpenAd();
        } else if (!self->IsOpenApp) {
            self->IsOpenApp = true;
        }
    });
}

// Only the pause writes the time; a resume leaves it for OnAppStateChanged to compare.
void AdsManager::OnApplicationPause(bool paused) {
    if (paused) oldTimeOpenAds = qe::Clock::NowEpoch();
}

// The listener is removed by its id, and zero then marks that none is registered. Loads answered
// later by the network find self empty and destroy the ad they bring.
void AdsManager::OnDestroy() {
    if (appStateListener_) Net().RemoveAppStateListener(appStateListener_);
    appStateListener_ = 0;
    if (BannerView) BannerView->Destroy();
    if (Interstitial) Interstitial->Destroy();
    if (RewardBasedVideo) RewardBasedVideo->Destroy();
    DestroyAppOpenAd();
}

}  // namespace quillo
