/*
 * Runs the local ad network and consent service through whole life cycles by stepping frames, with
 * timings, prices and failure rates taken from test settings. Loads and notifications answer on
 * later frames, so a test acts, steps a chosen number of frames and then looks. Ad notifications
 * are written to seen_ as text, which lets a test compare their order as well as their content.
 * Cards, labels and buttons are looked up by game object name. The network has to be initialised
 * before it can load, which SetUp does and one test undoes.
 */
#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/services/consent_form_overlay.hpp"
#include "platform/services/local_ad_network.hpp"
#include "platform/services/local_consent_service.hpp"
#include "platform/time/random.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "services_fixture.hpp"

using qe::AdFormat;
using qe::LocalAdNetwork;

namespace {

class AdNetworkTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetService("ads_init_seconds", 0.1);
        SetService("ads_load_seconds", 0.5);
        SetService("ads_countdown_seconds", 2);
        SetService("ads_paid_micros", {{"interstitial", 1500}, {"rewarded", 4000}, {"banner", 300}});
        SetService("ads_paid_currency", "EUR");
        net_ = &LocalAdNetwork::Get();
        bool ready = false;
        net_->Initialize([&] { ready = true; });
        // At 60 frames a second, 8 frames are about 0.13 s, just past the 0.1 s start-up.
        Frames(8);
        ASSERT_TRUE(ready);
    }
    // Loads one ad and runs frames until it is answered.
    std::shared_ptr<qe::FullScreenAd> Load(AdFormat f, std::string* error = nullptr) {
        std::shared_ptr<qe::FullScreenAd> got;
        bool answered = false;
        net_->Load(f, "unit-1", {}, [&](std::shared_ptr<qe::FullScreenAd> ad, std::optional<qe::AdError> e) {
            answered = true;
            got = ad;
            // The message is written on failure alone, so the caller's string stays as it was
            // after a good load.
            if (e && error) *error = e->message;
        });
        EXPECT_FALSE(answered) << "never inside the call";
        // Up to 60 frames, one second at 60 a second, against a load time of 0.5 s. Stopping at
        // the answer keeps later frame counts independent of the load.
        for (int i = 0; i < 60 && !answered; ++i) Frames(1);
        EXPECT_TRUE(answered);
        return got;
    }
    // Records every notification of an ad in order.
    void Record(qe::AdEventHandlers& h) {
        // The handlers capture this, so the ad must not notify after the fixture is gone.
        h.onOpened = [this] { seen_.push_back("opened"); };
        h.onImpression = [this] { seen_.push_back("impression"); };
        h.onClosed = [this] { seen_.push_back("closed"); };
        h.onClick = [this] { seen_.push_back("click"); };
        h.onLoaded = [this] { seen_.push_back("loaded"); };
        h.onShowFailed = [this](const qe::AdError& e) { seen_.push_back("show failed: " + e.message); };
        // The amount stays a whole number of micros: 1500 in EUR is recorded as "paid 1500 EUR
        // Estimated".
        h.onPaid = [this](const qe::AdValue& v) {
            seen_.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + " " +
                            qe::AdPrecisionName(v.precision));
        };
    }
    static qe::AdOverlay* FullScreen() {
        // A null result means no full-screen ad is up, and tests use it as that check.
        qe::GameObject* go = qe::GameObject::Find("AdFullScreen");
        return go ? go->GetComponent<qe::AdOverlay>() : nullptr;
    }
    // Call this only while a card is up, since the label object is used without a null test.
    static std::string Label() { return qe::GameObject::Find("AdLabelText")->GetComponent<qe::Text>()->text; }

    LocalAdNetwork* net_ = nullptr;
    std::vector<std::string> seen_;
};

TEST_F(AdNetworkTest, InterstitialShowsACardAboveEverythingAndClosesFromItsButton) {
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    Record(ad->events);
    ad->Show();
    EXPECT_TRUE(seen_.empty()) << "notifications come on a later frame";
    // Show uses the ad up at once, before the first notification has been delivered.
    EXPECT_FALSE(ad->CanShowAd());
    auto* ov = FullScreen();
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->gameObject().GetComponent<qe::Canvas>()->sortingOrder, qe::AdOverlay::kFullScreenSortingOrder);
    // The card has to survive a scene change, or it would vanish without its closed notification.
    EXPECT_TRUE(ov->gameObject().keptAcrossLoads());
    Frames(1);
    // An interstitial is paid together with its impression, while a rewarded ad has to run its
    // countdown first.
    EXPECT_EQ(seen_, (std::vector<std::string>{"opened", "impression", "paid 1500 EUR Estimated"}));
    EXPECT_EQ(Label(), "Ad  2");
    qe::GameObject* close = qe::GameObject::Find("AdClose");
    EXPECT_EQ(close, nullptr) << "the close button waits for the countdown";
    // At 60 frames a second, 130 frames are about 2.17 s, so the 2 s countdown is over and the
    // close button exists.
    Frames(130);
    close = qe::GameObject::Find("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Label(), "Ad");
    close->GetComponent<qe::Button>()->Press();
    Frames(2);
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(seen_.back(), "closed");
    EXPECT_EQ(net_->ShowingCount(), 0u);
}

TEST_F(AdNetworkTest, RewardedIsPaidOnlyWhenItsCountdownEnds) {
    auto ad = Load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    Record(ad->events);
    ad->Show();
    // At 60 frames a second, 66 frames use 1.1 s of the 2 s countdown. The remaining 0.9 s reads
    // as "Reward in 1", so the label rounds up.
    Frames(66);
    EXPECT_EQ(seen_, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_EQ(Label(), "Reward in 1");
    // PressClose obeys the countdown; Dismiss, used further down, does not.
    FullScreen()->PressClose();
    EXPECT_NE(FullScreen(), nullptr) << "the close button does nothing before the end";
    // Together with the 66 frames before, this makes 126, about 2.1 s, so the countdown has ended
    // and the reward is paid.
    Frames(60);
    EXPECT_EQ(seen_.back(), "paid 4000 EUR Estimated");

    auto early = Load(AdFormat::Rewarded);
    // Both ads record into the same list, so it is emptied before the second one is shown.
    seen_.clear();
    Record(early->events);
    early->Show();
    Frames(10);
    FullScreen()->Dismiss();
    Frames(2);
    EXPECT_EQ(seen_, (std::vector<std::string>{"opened", "impression", "closed"}));
}

TEST_F(AdNetworkTest, LoadsFailForEachReason) {
    struct Case {
        const char* what;
        double fill;
        bool networkOn;
        const char* unit;
        const char* error;
    };
    // Each case breaks one condition and leaves the other two good, so the message can be tied to
    // its cause.
    const Case cases[] = {
        {"no fill", 0, true, "unit-1", "No fill"},
        {"network off", 1, false, "unit-1", "No network connection"},
        {"no unit", 1, true, "", "No ad unit id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetService("ads_fill_rate", c.fill);
        qe::Network::SetOverride(c.networkOn);
        std::string error;
        bool answered = false;
        net_->Load(AdFormat::Interstitial, c.unit, {}, [&](auto ad, auto e) {
            answered = true;
            EXPECT_EQ(ad, nullptr);
            if (e) error = e->message;
        });
        // 40 frames at 60 a second are about 0.67 s, enough for the 0.5 s load time.
        Frames(40);
        EXPECT_TRUE(answered);
        EXPECT_EQ(error, c.error);
    }
    qe::World::Get().Reset();  // the SDK starts over, uninitialised
    std::string error;
    // The last case left the fill rate at 1 and the network on, so the missing start-up is what
    // makes this load fail.
    EXPECT_EQ(Load(AdFormat::Interstitial, &error), nullptr);
    EXPECT_EQ(error, "The ads SDK is not initialised");
}

TEST_F(AdNetworkTest, ShowFailureDrawsNoCard) {
    // At a rate of 1.0 showing fails for certain, while loading is untouched and still returns an
    // ad.
    SetService("ads_show_failure_rate", 1.0);
    auto ad = Load(AdFormat::Interstitial);
    Record(ad->events);
    ad->Show();
    Frames(1);
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(seen_, (std::vector<std::string>{"show failed: The ad could not be presented"}));
    // A failed show uses the ad up just as a successful one does.
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(AdNetworkTest, FillIsRepeatableUnderTheSameSeed) {
    SetService("ads_fill_rate", 0.5);
    auto run = [&] {
        // Seeding at the start of each run makes its 12 draws repeat.
        qe::Random::InitState(42);
        std::string fills;
        for (int i = 0; i < 12; ++i) fills += Load(AdFormat::Interstitial) ? 'F' : '-';
        return fills;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // Both outcomes must occur, since a network that always or never filled would also give two
    // equal runs.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(AdNetworkTest, BannerIsAStripAtTheBottomPaidAtEachRefresh) {
    SetService("ads_banner_refresh_seconds", 3);
    auto banner = net_->CreateBannerView("banner-1", qe::BannerPosition::Bottom);
    Record(banner->events);
    banner->LoadAd({});
    // Show is called before the load has finished; the impression then follows the loaded
    // notification.
    banner->Show();
    Frames(40);
    EXPECT_EQ(seen_, (std::vector<std::string>{"loaded", "impression", "paid 300 EUR Estimated"}));
    qe::GameObject* strip = qe::GameObject::Find("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    auto* rt = strip->GetComponent<qe::RectTransform>();
    EXPECT_EQ(rt->anchorMax.y, 0.0f) << "anchored to the bottom edge";
    EXPECT_TRUE(banner->IsVisible());
    // At 60 frames a second, 181 frames are just over 3 s. That crosses one refresh, which adds a
    // second payment to the first.
    Frames(181);
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "paid 300 EUR Estimated"), 2);
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    // About 6.7 s at 60 frames a second, long enough for two refreshes if the banner were still
    // visible.
    Frames(400);
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "paid 300 EUR Estimated"), 2) << "no impressions while hidden";
    banner->Destroy();
    Frames(1);
    EXPECT_EQ(qe::GameObject::Find("AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, AppStateReachesListenersOnceFromBroadcastOrEntryPoint) {
    std::vector<std::string> states;
    net_->AddAppStateListener([&](qe::AppState s) { states.push_back(qe::AppStateName(s)); });
    Frames(1);  // the relay joins the world
    // The pause is reported by two routes, the world's broadcast and the static entry point. Four
    // reports in this test must come out as two states.
    qe::World::Get().BroadcastApplicationPause(true);
    LocalAdNetwork::SetApplicationPaused(true);  // the same state again counts once
    EXPECT_TRUE(states.empty()) << "delivered on the main thread's next frame";
    Frames(1);
    // The routes come in the opposite order this time, so the repeat is dropped whichever one
    // reports first.
    LocalAdNetwork::SetApplicationPaused(false);
    qe::World::Get().BroadcastApplicationPause(false);
    Frames(1);
    EXPECT_EQ(states, (std::vector<std::string>{"Background", "Foreground"}));
}

TEST_F(AdNetworkTest, ConsentAnswerIsKeptOutsideThePreferences) {
    auto& consent = qe::LocalConsentService::Get();
    bool updated = false;
    // updated becomes true when the answer carries no error, so it checks for success and not just
    // for an answer.
    consent.RequestInfoUpdate({}, [&](auto e) { updated = !e; });
    Frames(1);
    ASSERT_TRUE(updated);
    EXPECT_EQ(consent.Status(), qe::ConsentStatus::Required);
    std::shared_ptr<qe::ConsentForm> form;
    consent.LoadForm([&](auto f, auto e) { form = f; });
    Frames(1);
    ASSERT_TRUE(form);
    bool answered = false;
    form->Show([&](auto e) { answered = !e; });
    // No frame is stepped after Show, so the form and its buttons must exist as soon as it
    // returns.
    qe::GameObject* accept = qe::GameObject::Find("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<qe::Button>()->Press();
    Frames(1);
    EXPECT_TRUE(answered);
    EXPECT_EQ(consent.Status(), qe::ConsentStatus::Obtained);
    auto stored = nlohmann::json::parse(std::ifstream(dir_ / "consent.json"));
    EXPECT_EQ(stored["status"], "Obtained");
    EXPECT_EQ(stored["choice"], "accepted");
    EXPECT_TRUE(qe::Prefs::All().empty()) << "no preference key is used";

    qe::World::Get().Reset();  // next start
    // No frame is stepped before Status is read, so the answer on disk has to count without
    // waiting for a callback.
    consent.RequestInfoUpdate({}, {});
    EXPECT_EQ(consent.Status(), qe::ConsentStatus::Obtained);

    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the next update. An unreadable answer counts as no answer: the status returns to
    // Required and an error is logged.
    std::ofstream(dir_ / "consent.json") << "{\"status\": ";
    consent.RequestInfoUpdate({}, {});
    EXPECT_EQ(consent.Status(), qe::ConsentStatus::Required);
    EXPECT_TRUE(Logged("consent.json is not a stored answer", true));
}

}  // namespace
