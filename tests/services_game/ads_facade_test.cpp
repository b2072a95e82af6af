/*
 * Tests the game's ad facade from end to end: show and hide calls on API run through AdsManager to
 * the local ad network. Results are read from callbacks, the card on screen, log lines and
 * analytics events. SetUp fixes timings and prices but creates no facade, so a test can still
 * change settings that matter at start-up. Tests note the length of the analytics log just before
 * an action, so that start-up events do not mix with the ones it causes. The last tests drive
 * ConsentManager in the same way, first with the local service and then with a stub that fails on
 * demand.
 */
#include "platform/core/game_object.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/consent_form_overlay.hpp"
#include "platform/services/local_consent_service.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/ui/button.hpp"
#include "services/ads_manager.hpp"
#include "services/consent_manager.hpp"
#include "services/event_controller.hpp"
#include "services_fixture.hpp"

using nlohmann::json;
using quillo::AdsManager;
using quillo::API;

namespace {

class AdsFacadeTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetService("ads_init_seconds", 0.2);
        SetService("ads_load_seconds", 0.5);
        SetService("ads_countdown_seconds", 2);
        SetService("ads_paid_micros", {{"interstitial", 1500}, {"rewarded", 4000}, {"banner", 300}, {"app_open", 900}});
        SetService("ads_paid_currency", "EUR");
        qe::GameObject::Create("Events")->AddComponent<quillo::EventController>();
    }
    // The facade with the ads SDK started and every format loaded.
    void StartAll() {
        MakeFacade<AdsManager>();
        // At 60 frames a second this is one second, which covers 0.2 s of start-up and 0.5 s of
        // loading.
        Frames(60);
        ASSERT_TRUE(Ads().InitAdsComplete);
        ASSERT_TRUE(Ads().Interstitial && Ads().RewardBasedVideo && Ads().appOpenAd);
    }
    // This and Api need MakeFacade to have run, since they dereference API::Instance.
    static AdsManager& Ads() { return *API::Instance->AdsManager; }
    static API& Api() { return *API::Instance; }
    static qe::AdOverlay* Card() {
        // A null result means no full-screen ad is up, whatever its format.
        qe::GameObject* go = qe::GameObject::Find("AdFullScreen");
        return go ? go->GetComponent<qe::AdOverlay>() : nullptr;
    }
    // Event names logged after `from`, without the SDK's own start-up ones.
    std::vector<std::string> Since(size_t from) const { return AnalyticsNames(from); }
    static size_t LogCount(const std::string& text) {
        size_t n = 0;
        // The whole line has to match, so text that merely contains the message is not counted.
        for (const auto& l : qe::LogLines()) n += l.text == text;
        return n;
    }
};

TEST_F(AdsFacadeTest, FirstInterstitialIsNeverHeldBackAndCallsBackOneFrameAfterClosing) {
    StartAll();
    const size_t mark = Analytics().size();
    int called = 0;
    Api().ShowFull([&] { ++called; });
    ASSERT_NE(Card(), nullptr) << "capping cannot hold the first one back";
    EXPECT_EQ(Card()->kind, "interstitial");
    // No frame has run since ShowFull, so these three events are logged inside the call, and their
    // order is part of the check.
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"af_inters_api_called", "af_inters_displayed", "af_inters_ad_eligible"}));
    Frames(5);
    EXPECT_EQ(called, 0);
    Card()->Dismiss();
    Frames(1);
    EXPECT_EQ(called, 0) << "the close notification arrives; the callback waits a frame";
    Frames(1);
    EXPECT_EQ(called, 1);
    Frames(60);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(LogCount("Interstitial ad closed."), 1u);
    // One of the two loads belongs to StartAll, the other is the replacement.
    EXPECT_EQ(LogCount("Interstitial ad loaded."), 2u) << "a new one is loaded after the close";
}

TEST_F(AdsFacadeTest, CappingHoldsBackAnInterstitialInsideItsTime) {
    StartAll();
    Api().DataRemoteConfig.inter_Ad_Config.capping_time = 45;
    Api().ShowFull(nullptr);
    Card()->Dismiss();
    // Gives the replacement time to load, so that the capping is the only thing left to hold the
    // next one back.
    Frames(60);
    const size_t mark = Analytics().size();
    int called = 0;
    // 40 seconds fall short of the 45-second capping. The 5 added below bring the advance to 45,
    // where an ad may be shown again.
    qe::Clock::Advance(40);
    Api().ShowFull([&] { ++called; });
    EXPECT_EQ(called, 1) << "inside the capping: called back at once";
    EXPECT_EQ(Card(), nullptr);
    // The eligible event is logged even for a request that is held back; the other two need an ad
    // to show.
    EXPECT_EQ(Since(mark), std::vector<std::string>{"af_inters_ad_eligible"});
    qe::Clock::Advance(5);
    Api().ShowFull([&] { ++called; });
    EXPECT_NE(Card(), nullptr);
    // The count stays at 1 because this request put a card up, and its callback waits for the
    // close.
    EXPECT_EQ(called, 1);
}

TEST_F(AdsFacadeTest, BeforeTheSdkIsReadyInterstitialsCallBackAndVideosNever) {
    // Start-up now takes 5 s, so the requests below come well before the SDK is ready.
    SetService("ads_init_seconds", 5);
    MakeFacade<AdsManager>();
    Frames(1);
    const size_t mark = Analytics().size();
    int full = 0, video = 0;
    Api().ShowFull([&] { ++full; });
    EXPECT_EQ(full, 1);
    Api().ShowVideo([&] { ++video; });
    // About 6.7 s at 60 frames a second: the SDK becomes ready within it, which proves that the
    // early video request is dropped and not kept for later.
    Frames(400);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(video, 0);
    std::vector<std::string> funnel;
    for (const auto& n : Since(mark))
        if (n.rfind("af_", 0) == 0) funnel.push_back(n);
    EXPECT_EQ(funnel, (std::vector<std::string>{"af_inters_ad_eligible", "af_rewarded_ad_eligible"}));
    EXPECT_TRUE(Ads().InitAdsComplete);
}

TEST_F(AdsFacadeTest, CaptureModeGrantsWithoutAdsOrEvents) {
    StartAll();
    Api().IsModeMaketing = true;
    const size_t mark = Analytics().size();
    // An empty callback has to be accepted on this path as well.
    Api().ShowFull(nullptr);
    int full = 0, video = 0;
    Api().ShowFull([&] { ++full; });
    Api().ShowVideo([&] { ++video; });
    EXPECT_EQ(full, 1);
    EXPECT_EQ(video, 1) << "the reward is granted without an ad";
    EXPECT_EQ(Card(), nullptr);
    // Not one event may be added, not even the eligible ones that a held-back request still logs.
    EXPECT_EQ(Analytics().size(), mark);
}

TEST_F(AdsFacadeTest, TwoInterstitialRequestsInARowKeepTheFirstCallback) {
    StartAll();
    int first = 0, second = 0;
    Api().ShowFull([&] { ++first; });
    qe::ClearLog();
    // Called on AdsManager itself, so this answer comes from the manager and not from a check in
    // API.
    Ads().ShowFull([&] { ++second; });  // while the first is on screen
    EXPECT_EQ(second, 1) << "none ready: called back at once";
    EXPECT_EQ(LogCount("Requesting Interstitial ad."), 1u);
    ASSERT_NE(Card(), nullptr) << "the shown ad stays";
    // At 60 frames a second this is about 0.67 s, so the replacement finishes loading while the
    // first ad is still up. Closing must then still find the first ad's own callback.
    Frames(40);
    Card()->Dismiss();
    Frames(2);
    EXPECT_EQ(first, 1) << "the first screen still gets its callback";
    EXPECT_EQ(second, 1);
}

TEST_F(AdsFacadeTest, NoInterstitialReadyCallsBackAndLoadsAgain) {
    // Set before the facade is made, because it starts loading by itself once the SDK is ready.
    SetService("ads_fill_rate", 0.0);
    MakeFacade<AdsManager>();
    Frames(60);
    EXPECT_TRUE(Logged("Interstitial ad failed to load with error: No fill", false));
    // Clears the start-up request, so the single line counted below comes from ShowFull.
    qe::ClearLog();
    int called = 0;
    Api().ShowFull([&] { ++called; });
    // No frame has run since the call: with no ad ready the game gets its callback at once and
    // does not wait for the new load.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(LogCount("Requesting Interstitial ad."), 1u);
}

TEST_F(AdsFacadeTest, InterstitialThatFailsToShowStillCallsBack) {
    StartAll();
    // Set after StartAll, so an ad is loaded and the failure comes when it is shown.
    SetService("ads_show_failure_rate", 1.0);
    int called = 0;
    Api().ShowFull([&] { ++called; });
    Frames(1);
    EXPECT_TRUE(Logged("Interstitial ad failed to show with error: The ad could not be presented", false));
    // The failure arrives in the first frame and the callback in the second, the same delay as
    // after a close.
    Frames(1);
    EXPECT_EQ(called, 1);
}

TEST_F(AdsFacadeTest, RewardedGrantsOnlyAfterAPaidImpression) {
    StartAll();
    int rewards = 0;
    size_t mark = Analytics().size();
    Api().ShowVideo([&] { ++rewards; });
    ASSERT_NE(Card(), nullptr);
    // At 60 frames a second this is about 0.17 s of a 2 s countdown.
    Frames(10);
    Card()->Dismiss();  // closed before the countdown: never paid
    // Drops the request logged at start-up. The new one is made on the frames after the close, so
    // nothing wanted is lost.
    qe::ClearLog();
    Frames(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(LogCount("Requesting Rewarded ad."), 1u) << "a new one is loaded";
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"af_rewarded_api_called", "af_rewarded_ad_eligible",
                                                     "af_rewarded_displayed"}));

    // Lets the replacement load, which takes 0.5 s; 40 frames are about 0.67 s at 60 a second.
    Frames(40);
    mark = Analytics().size();
    Api().ShowVideo([&] { ++rewards; });
    Frames(130);  // the countdown ends: paid
    // Payment alone does not grant the reward: the callback waits until the ad has been closed.
    EXPECT_EQ(rewards, 0);
    Card()->PressClose();
    Frames(1);
    EXPECT_EQ(rewards, 0);
    Frames(1);
    EXPECT_EQ(rewards, 1) << "one frame after closing";
    // The four events after af_rewarded_displayed are what the early close above lacked.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"af_rewarded_api_called", "af_rewarded_ad_eligible",
                                                     "af_rewarded_displayed", "af_rewarded_ad_completed",
                                                     "Rewarded_1", "paid_ad_impression_video", "ad_revenue_sdk"}));
}

TEST_F(AdsFacadeTest, PaidImpressionOf1500MicrosReportsItsValueInUsd) {
    // The stored level 4 is reported as "5" in ad_revenue_sdk, one higher and as text.
    qe::Prefs::SetInt("Level", 4);
    StartAll();
    // Taken after start-up, because the banner has already logged its own paid impression by then.
    const size_t mark = Analytics().size();
    Api().ShowFull(nullptr);
    Frames(3);
    auto events = Analytics();
    std::vector<json> paid;
    // Keeps the parameters of the two payment events and skips the funnel events, which ShowFull
    // logs as well.
    for (size_t i = mark; i < events.size(); ++i)
        if (events[i]["event"] == "paid_ad_impression_interstitial" || events[i]["event"] == "ad_revenue_sdk")
            paid.push_back(events[i]["params"]);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0], json::parse(R"([{"name":"valuemicros","type":"int","value":1500},
                                       {"name":"precision","type":"string","value":"Estimated"},
                                       {"name":"adunitid","type":"string","value":"test-interstitial"},
                                       {"name":"currency","type":"string","value":"USD"}])"));
    EXPECT_EQ(paid[1][0]["name"], "value");
    // Micros are millionths: 1500 / 1'000'000 = 0.0015.
    EXPECT_DOUBLE_EQ(paid[1][0]["value"].get<double>(), 0.0015);
    EXPECT_EQ(paid[1][1]["value"], "USD");
    EXPECT_EQ(paid[1][2], json::parse(R"({"name":"ad_format","type":"string","value":"test-interstitial"})"));
    EXPECT_EQ(paid[1][3], json::parse(R"({"name":"level","type":"string","value":"5"})"));
    EXPECT_TRUE(Logged("Interstitial ad received a paid event. (currency: EUR, value: 1500", false));
    EXPECT_EQ(qe::Prefs::GetInt("Watch_Ads_Ful"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("Ads_Banner_Inter"), 2) << "the banner's first impression and this one";
}

TEST_F(AdsFacadeTest, AppOpenAdOnReturnDependsOnTheTimeAway) {
    struct Case {
        const char* what;
        double away;
        bool configOn;
        bool shown;
    };
    // The first two rows put the minimum time away between 20 and 31 seconds. The third repeats 31
    // with the switch off, and the last is 14'401 seconds, one past four hours.
    const Case cases[] = {
        {"20 s away", 20, true, false},
        {"31 s away", 31, true, true},
        {"31 s away with app-open ads off", 31, false, false},
        {"over four hours: the loaded ad expired", 4 * 3600 + 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qe::World::Get().Reset();
        // Each case needs an app-open ad that has not been shown, so the world and the game
        // services start afresh.
        quillo::GameServices::Reset();
        // The controller made in SetUp went with the old world, so the case needs a new one.
        qe::GameObject::Create("Events")->AddComponent<quillo::EventController>();
        StartAll();
        Api().DataRemoteConfig.open_Ad_Config.on = c.configOn;
        qe::World::Get().BroadcastApplicationPause(true);
        qe::Clock::Advance(c.away);
        qe::World::Get().BroadcastApplicationPause(false);
        Frames(4);
        EXPECT_TRUE(Logged("App State is Foreground", false));
        EXPECT_EQ(Card() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(Card()->kind, "app_open");
            Card()->Dismiss();
            Frames(2);
            qe::World::Get().BroadcastApplicationPause(true);
            // 60 seconds is longer than the 31 that brought the ad up before, so the time away
            // cannot be why none appears now.
            qe::Clock::Advance(60);
            qe::World::Get().BroadcastApplicationPause(false);
            Frames(4);
            EXPECT_EQ(Card(), nullptr) << "an app-open ad is shown once";
        }
    }
}

TEST_F(AdsFacadeTest, WithoutAppOpenAdsThereIsNoAppStateSubscription) {
    // The units are copied, changed in one field and written back as a whole, so the other unit
    // ids stay in place.
    auto units = base_["services"]["ads_test_units"];
    units["use_app_open"] = false;
    SetService("ads_test_units", units);
    MakeFacade<AdsManager>();
    Frames(60);
    // An id of 0 stands for no subscription, and the network's own listener count confirms it.
    EXPECT_EQ(Ads().appStateSubscription(), 0);
    EXPECT_EQ(qe::AdNetwork::Current().AppStateListenerCount(), 0u);
    Api().ShowOpenAppLoading();
    EXPECT_TRUE(Ads().IsOpenApp) << "set even when nothing is shown";
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdsFacadeTest, LoadingScreenShowsTheAppOpenAdWhenOneIsLoaded) {
    StartAll();
    Api().ShowOpenAppLoading();
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->kind, "app_open");
    // Taken after the card is up, so the two events expected below are those delivered by the
    // following frames.
    const size_t mark = Analytics().size();
    Frames(2);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"paid_ad_impression_app_open", "ad_revenue_sdk"}));
}

TEST_F(AdsFacadeTest, BannerShowsWhenLoadedAndHidesOnRequest) {
    SetService("ads_init_seconds", 5);
    MakeFacade<AdsManager>();
    Frames(1);
    // With 5 s of start-up there is no BannerView yet, and HideBanner has to cope with that.
    Api().HideBanner();  // no banner yet: nothing happens
    EXPECT_EQ(Ads().BannerView, nullptr);
    // About 6.7 s at 60 frames a second, which covers 5 s of start-up and the 0.5 s load.
    Frames(400);
    ASSERT_NE(Ads().BannerView, nullptr);
    EXPECT_TRUE(Ads().BannerView->IsVisible()) << "shows itself once loaded";
    Api().HideBanner();
    EXPECT_FALSE(Ads().BannerView->IsVisible());
    Api().ShowBanner();
    EXPECT_TRUE(Ads().BannerView->IsVisible());
    // The banner is visible when capture mode goes on, and must end up hidden after one hide and
    // one show.
    Api().IsModeMaketing = true;
    Api().HideBanner();
    Api().ShowBanner();
    EXPECT_FALSE(Ads().BannerView->IsVisible()) << "capture mode shows no banner";
}

TEST_F(AdsFacadeTest, ASecondFacadeRemovesItselfAndStartsNothing) {
    StartAll();
    API* first = API::Instance;
    const size_t logins = CountEvent("login");
    // Cleared so that the first facade's start-up lines do not count in the last check.
    qe::ClearLog();
    qe::GameObject* second = MakeFacade<AdsManager>("API (2)");
    // The Ref turns false once the object is destroyed, whereas the plain pointer would be left
    // dangling.
    qe::Ref<qe::GameObject> secondRef(second);
    Frames(60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(API::Instance, first);
    EXPECT_EQ(CountEvent("login"), logins);
    EXPECT_FALSE(Logged("quillo-app-test", false)) << "the copy never starts the ads SDK";
}

TEST_F(AdsFacadeTest, InternetCheckResolvesTheHostFromSettings) {
    MakeFacade<AdsManager>();
    // Set after the facade exists, so the host has to be read at the time of the call. The name
    // localhost normally resolves without an outside network.
    SetService("dns_host", "localhost");
    EXPECT_TRUE(Api().IsConnectedToInternet());
    // The override wins although the host can still be resolved.
    qe::Network::SetOverride(false);
    EXPECT_FALSE(Api().IsConnectedToInternet());
    qe::Network::SetOverride(std::nullopt);
    SetService("dns_host", "");
    EXPECT_FALSE(Api().IsConnectedToInternet());
}

// A consent service that fails where it is told to.
class FailingConsent final : public qe::ConsentService {
public:
    bool failUpdate = false;
    void RequestInfoUpdate(const qe::ConsentRequest& r, std::function<void(std::optional<qe::ConsentError>)> done) override {
        // Kept so that the test can see what the manager asked for.
        underAge = r.tagForUnderAgeOfConsent;
        std::optional<qe::ConsentError> e;
        if (failUpdate) e = qe::ConsentError{"update refused"};
        // Posted and not called directly, so the answer comes after the request has returned. The
        // lambda holds copies, because the arguments are gone by then.
        qe::MainThread::Post([done, e] { done(e); });
    }
    // With a form available and consent required, a successful update leads the manager on to
    // LoadForm.
    bool IsConsentFormAvailable() const override { return true; }
    qe::ConsentStatus Status() const override { return qe::ConsentStatus::Required; }
    void LoadForm(FormLoaded done) override {
        ++loads;
        qe::MainThread::Post([done] { done(nullptr, qe::ConsentError{"form refused"}); });
    }
    // Starts as true, so a false seen by the test must have come from a request.
    bool underAge = true;
    int loads = 0;
};

TEST_F(AdsFacadeTest, ConsentFormIsShownWhileConsentIsRequired) {
    auto* first = qe::GameObject::Create("Consent")->AddComponent<quillo::ConsentManager>();
    // The Ref shows below that the second manager's whole object was removed, not just its
    // component.
    qe::Ref<qe::GameObject> copy(qe::GameObject::Create("Consent (2)"));
    copy->AddComponent<quillo::ConsentManager>();
    // The update and the form load each answer on a later frame, so showing the form takes several
    // frames.
    Frames(4);
    EXPECT_FALSE(copy);
    EXPECT_EQ(quillo::ConsentManager::Instance, first);
    qe::GameObject* accept = qe::GameObject::Find("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(qe::FindObjectsOfType<qe::ConsentFormOverlay>().size(), 1u) << "the copy showed nothing";
    accept->GetComponent<qe::Button>()->Press();
    Frames(4);
    EXPECT_EQ(qe::GameObject::Find("ConsentForm"), nullptr);
    // Answering uses the shown form up, and the manager loads another one without displaying it.
    EXPECT_TRUE(first->_consentForm) << "a fresh form stays loaded";
    EXPECT_EQ(qe::LocalConsentService::Get().Status(), qe::ConsentStatus::Obtained);

    // Next start: consent obtained, no form.
    qe::World::Get().Reset();
    // The answer given above was stored, so a new manager finds consent obtained and shows
    // nothing.
    qe::GameObject::Create("Consent")->AddComponent<quillo::ConsentManager>();
    Frames(4);
    EXPECT_EQ(qe::GameObject::Find("ConsentForm"), nullptr);
}

TEST_F(AdsFacadeTest, ConsentErrorsAreLoggedAndEndTheFlow) {
    FailingConsent svc;
    qe::ConsentService::SetCurrent(&svc);
    // When the update fails, the flow must stop before LoadForm, so loads stays 0. When it
    // succeeds, the form fails instead and loads is 1, which also rules out a retry.
    for (bool failUpdate : {true, false}) {
        // Removes the manager of the previous pass; otherwise the next one would count as a copy
        // and remove itself.
        qe::World::Get().Reset();
        qe::ClearLog();
        svc.failUpdate = failUpdate;
        svc.loads = 0;
        qe::GameObject::Create("Consent")->AddComponent<quillo::ConsentManager>();
        Frames(4);
        EXPECT_FALSE(svc.underAge);
        EXPECT_TRUE(Logged(failUpdate ? "consent: update refused" : "consent: form refused", true));
        EXPECT_EQ(svc.loads, failUpdate ? 0 : 1);
    }
    // svc lives on this test's stack, so it must be withdrawn before the test returns.
    qe::ConsentService::SetCurrent(nullptr);
}

}  // namespace
