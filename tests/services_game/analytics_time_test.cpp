/*
 * Checks the analytics that depend on stored state: start counts, play-time milestones, one-time
 * events and ad counters. Play time builds up from frames, is written to prefs on pause or quit
 * and is read back by a later run, so the tests drive frames, the clock and the pause broadcasts
 * separately. Flags and counters in prefs decide whether a call sends anything, which is why tests
 * that loop over cases set or clear those keys before each case. The last tests cover the single
 * event controller instance and calls made by name.
 */
#include "platform/core/type_registry.hpp"
#include "services/event_controller.hpp"
#include "services_fixture.hpp"

using nlohmann::json;
using quillo::AnalyticsEventControler;
using quillo::EventController;

namespace {

class AnalyticsTimeTest : public ServicesFixture {
protected:
    // Valid only after a facade has been made, since it goes through API::Instance; fetch it again
    // after each World reset.
    AnalyticsEventControler& Logger() { return *quillo::API::Instance->EventControler; }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> t;
        for (const auto& e : Attribution()) t.push_back(e["token"]);
        return t;
    }
};

TEST_F(AnalyticsTimeTest, AppStartsCountAndLogPlayTimesThenOpenApp) {
    struct Case {
        // Start count stored before this run, followed by the SDK state, the expected events in
        // order, and the count expected afterwards.
        int before;
        bool ready;
        std::vector<std::string> events;
        int after;
    };
    const Case cases[] = {
        {0, true, {"login", "open_app"}, 1},
        {1, true, {"login", "Play_2_Times", "open_app"}, 2},
        {2, true, {"login", "Play_3_Times", "open_app"}, 3},
        {3, true, {"login", "open_app"}, 4},
        {2, false, {"login"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        qe::World::Get().Reset();
        // The log file outlives a World reset, so without this the names read below would include
        // those of earlier cases.
        std::filesystem::remove(dir_ / "analytics.jsonl");
        quillo::GameServices::Reset();
        SetService("analytics_dependency_ok", c.ready);
        qe::Prefs::SetInt("Play_App_Times", c.before);
        MakeFacade();
        Frames(2);
        EXPECT_EQ(AnalyticsNames(), c.events);
        // Without the SDK the start is not counted: 2 stays 2, and neither Play_3_Times nor
        // open_app is sent.
        EXPECT_EQ(qe::Prefs::GetInt("Play_App_Times"), c.after);
        if (c.before == 2 && c.ready) {
            // Index 1 is Play_3_Times, between login and open_app; its value is the new count, 2 +
            // 1 = 3.
            EXPECT_EQ(Analytics()[1]["params"][0]["value"], 3);
        }
    }
    EXPECT_TRUE(Logged("analytics: could not resolve all dependencies: Unavailable", true));
}

TEST_F(AnalyticsTimeTest, FourMinutesAnHourAwayAndTwoMoreReachFiveMinutesAMinuteAfterReturning) {
    MakeReadyFacade();
    Play(179);  // the facade's first frame ran 1/60 s already
    EXPECT_EQ(CountEvent("D0_3_Minutes"), 0u);
    // The second that reaches 180, the three-minute mark.
    Play(1);
    // Must stop on failure, because the lines below read the last entry of both logs.
    ASSERT_EQ(CountEvent("D0_3_Minutes"), 1u);
    const json d3 = Analytics().back();
    EXPECT_EQ(d3["params"], json::parse(R"([{"name":"D0_3_Minutes","type":"string","value":"D0_3_Minutes"}])"));
    EXPECT_EQ(Attribution().back()["partner"], json({{"D0_3_Minutes", "D0_3_Minutes"}}));
    EXPECT_EQ(Attribution().back()["token"], Token("d0_3_minutes"));
    Play(60);  // four minutes in all

    qe::World::Get().BroadcastApplicationPause(true);
    // Despite its name the key holds seconds: 179 + 1 + 60 = 240, and pausing is what writes it.
    EXPECT_EQ(qe::Prefs::GetInt("D0_Time_Minutes"), 240);
    // Moves the clock without running frames. If background time counted, the five-minute event
    // would already be out when the next check expects none.
    qe::Clock::Advance(3600);  // an hour in the background: no frames
    qe::World::Get().BroadcastApplicationPause(false);
    // 240 + 59 = 299, one second short of five minutes; the next second reaches 300.
    Play(59);
    EXPECT_EQ(CountEvent("D0_5_Minutes"), 0u);
    Play(1);
    EXPECT_EQ(CountEvent("D0_5_Minutes"), 1u);
    Play(60);
    EXPECT_EQ(CountEvent("D0_3_Minutes"), 1u) << "each milestone once";
    EXPECT_EQ(CountEvent("D0_5_Minutes"), 1u);
    EXPECT_EQ(CountEvent("D0_10_Minutes"), 0u);
    EXPECT_EQ(qe::Prefs::GetInt("D0_3_Minutes"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("D0_5_Minutes"), 1);
}

// Calls the milestone check directly with a number of seconds. A threshold counts once reached:
// 1799 stops at D0_20_Minutes, while 1800 adds D0_30_Minutes. Only the 3, 5 and 10 minute marks
// have an attribution token, so the attributed count stays at 3 however long the play time.
TEST_F(AnalyticsTimeTest, MilestonesStopAtTheFirstThresholdAboveThePlayTime) {
    struct Case {
        int seconds;
        std::vector<std::string> sent;
        size_t attributed;
    };
    const Case cases[] = {
        {179, {}, 0},
        {600, {"D0_3_Minutes", "D0_5_Minutes", "D0_10_Minutes"}, 3},
        {1799, {"D0_3_Minutes", "D0_5_Minutes", "D0_10_Minutes", "D0_15_Minutes", "D0_20_Minutes"}, 3},
        {1800,
         {"D0_3_Minutes", "D0_5_Minutes", "D0_10_Minutes", "D0_15_Minutes", "D0_20_Minutes", "D0_30_Minutes"},
         3},
    };
    MakeReadyFacade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        for (const char* k : {"D0_3_Minutes", "D0_5_Minutes", "D0_10_Minutes", "D0_15_Minutes", "D0_20_Minutes",
                              "D0_30_Minutes"})
            qe::Prefs::DeleteKey(k);
        const size_t before = Analytics().size(), attributedBefore = Attribution().size();
        Logger().Log_D0_Time_Minutes(c.seconds);
        EXPECT_EQ(AnalyticsNames(before), c.sent);
        EXPECT_EQ(Attribution().size() - attributedBefore, c.attributed);
    }
}

TEST_F(AnalyticsTimeTest, MilestonesWaitForTheSdk) {
    SetService("analytics_dependency_ok", false);
    MakeFacade();
    // 400 seconds pass both the 180 and the 300 mark, so only the missing SDK can hold the events
    // back.
    Play(400);
    EXPECT_EQ(CountEvent("D0_3_Minutes"), 0u);
    EXPECT_EQ(qe::Prefs::GetInt("D0_3_Minutes"), 0) << "not marked as sent";
}

TEST_F(AnalyticsTimeTest, CountingStopsAfterADayOfPlay) {
    // Ten seconds below a day of 86400 seconds.
    qe::Prefs::SetInt("D0_Time_Minutes", 86390);
    MakeReadyFacade();
    // The stretch that crosses the day is counted in full, 86390 + 20 = 86410, and only later play
    // adds nothing.
    Play(20);
    EXPECT_EQ(Logger().timeGamePlay, 86410);
    Play(100);
    EXPECT_EQ(Logger().timeGamePlay, 86410) << "the count stops once past a day";
    qe::World::Get().BroadcastApplicationPause(true);
    EXPECT_EQ(qe::Prefs::GetInt("D0_Time_Minutes"), 86410);
    qe::World::Get().BroadcastApplicationPause(false);
    // A pause and resume must not start the count again.
    Play(100);
    qe::World::Get().BroadcastApplicationPause(true);
    EXPECT_EQ(qe::Prefs::GetInt("D0_Time_Minutes"), 86410);

    // A later run pausing before any frame must not write its zero over the day.
    qe::World::Get().Reset();
    MakeFacade();
    qe::World::Get().BroadcastApplicationPause(true);
    EXPECT_EQ(qe::Prefs::GetInt("D0_Time_Minutes"), 86410);
}

TEST_F(AnalyticsTimeTest, PlayTimeOfTheLastStretchIsKeptAtQuit) {
    MakeReadyFacade();
    Play(90);
    // No pause comes first, so quitting has to store the 90 seconds itself.
    qe::World::Get().BroadcastApplicationQuit();
    EXPECT_EQ(qe::Prefs::GetInt("D0_Time_Minutes"), 90);
}

TEST_F(AnalyticsTimeTest, OneTimeEventsAreSentOnce) {
    MakeReadyFacade();
    Logger().LogShow_checkpoint_01();
    Logger().LogShow_checkpoint_01();
    EXPECT_EQ(CountEvent("checkpoint_01"), 1u);
    EXPECT_EQ(qe::Prefs::GetInt("checkpoint_01"), 1);
    // One past checkpoint_20: an unknown number writes an error to the log.
    Logger().LogShow_checkpoint(21);
    EXPECT_TRUE(Logged("analytics: no checkpoint 21", true));

    // Both calls are made on a fresh start with the SDK ready, so the stored flag is what holds
    // back the second.
    Logger().LogShow_Finish_Loading(0);
    Logger().LogShow_Finish_Loading(0);
    EXPECT_EQ(CountEvent("loading_complete"), 1u);
}

TEST_F(AnalyticsTimeTest, LoadingCompleteIsSentOnlyOnAFirstBootWithTheSdkReady) {
    struct Case {
        const char* what;
        bool ready;
        int gameStarted;
        size_t sent;
        // Expected Finish_Loading value afterwards. It can differ from sent: without the SDK
        // nothing goes out, yet the flag becomes 1.
        int flag;
    };
    const Case cases[] = {
        {"first boot", true, 0, 1, 1},
        {"game already started", true, 1, 0, 0},
        {"sdk not ready: flag set anyway", false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qe::World::Get().Reset();
        // Clears the Finish_Loading flag left by the previous case. It has to come before
        // ISGAMESTART is stored, or that value would be wiped too.
        qe::Prefs::DeleteAll();
        std::filesystem::remove(dir_ / "analytics.jsonl");
        quillo::GameServices::Reset();
        SetService("analytics_dependency_ok", c.ready);
        qe::Prefs::SetInt("ISGAMESTART", c.gameStarted);
        MakeFacade();
        Frames(1);
        Logger().LogShow_Finish_Loading(3);
        EXPECT_EQ(CountEvent("loading_complete"), c.sent);
        EXPECT_EQ(qe::Prefs::GetInt("Finish_Loading"), c.flag);
    }
}

// Counting and sending are separate: each call moves its stored counter even when no event can go
// out, so later milestones still fall on the true count.
TEST_F(AnalyticsTimeTest, AdCountersAdvanceWithoutTheSdk) {
    SetService("analytics_dependency_ok", false);
    MakeFacade();
    auto* ec = qe::GameObject::Create("Events")->AddComponent<EventController>();
    Frames(1);
    ec->LogShow_Ads_Full();
    ec->LogShow_Ads_Rewarded();
    ec->LogShow_Ads_Banner();
    ec->LogShow_Ads_Banner_Inter(250.5f);
    EXPECT_EQ(qe::Prefs::GetInt("Watch_Ads_Ful"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("Watch_Ads_Rewarded"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("Watch_Ads_Banner"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("Ads_Banner_Inter"), 1);
    EXPECT_FLOAT_EQ(qe::Prefs::GetFloat("Ads_Banner_Inter_REV"), 250.5f);
    // login is written at start-up even without the SDK, so it is the one name expected here.
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"login"});
    EXPECT_TRUE(Attribution().empty());
}

TEST_F(AnalyticsTimeTest, TenthBannerOrInterstitialSendsTheSumOfAllTen) {
    MakeReadyFacade();
    auto* ec = qe::GameObject::Create("Events")->AddComponent<EventController>();
    // The values add up to 15000.5; the fraction shows that the total is not rounded to a whole
    // number.
    const float values[] = {1500, 2500, 800, 1200, 3000, 950.5f, 1100, 700, 1250, 2000};
    float sum = 0;
    for (int i = 0; i < 10; ++i) {
        // Checked before each call, so the last pass proves that nine impressions sent nothing.
        EXPECT_EQ(CountEvent("Banner_Inter_10"), 0u) << "impression " << i;
        ec->LogShow_Ads_Banner_Inter(values[i]);
        sum += values[i];
    }
    ASSERT_EQ(CountEvent("Banner_Inter_10"), 1u);
    auto events = Analytics();
    // The tenth call writes Banner_Inter_10 first and the revenue event after it, so the revenue
    // is the last entry.
    ASSERT_EQ(events.back()["event"], "af_purchase");
    EXPECT_NEAR(events.back()["params"][0]["value"].get<double>(), 15000.5, 1e-3);
    // The stored total is not cleared once it has been sent.
    EXPECT_FLOAT_EQ(qe::Prefs::GetFloat("Ads_Banner_Inter_REV"), sum);
    auto attr = Attribution();
    ASSERT_EQ(attr.size(), 2u);
    EXPECT_EQ(attr[1]["partner"]["af_purchase"], "15000.5");
    ec->LogShow_Ads_Banner_Inter(10);
    EXPECT_EQ(CountEvent("Banner_Inter_10"), 1u) << "only the tenth";
    EXPECT_EQ(qe::Prefs::GetInt("Ads_Banner_Inter"), 11);
}

TEST_F(AnalyticsTimeTest, ALaterEventControllerRemovesItselfAndKeepsTheFirst) {
    auto* first = qe::GameObject::Create("Events")->AddComponent<EventController>();
    auto* secondObj = qe::GameObject::Create("Events (2)");
    secondObj->AddComponent<EventController>();
    // Checked before a frame has run: the copy must not take over Instance even for the moment it
    // exists.
    EXPECT_EQ(EventController::Instance, first);
    EXPECT_TRUE(first->gameObject().keptAcrossLoads());
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after
    // the frame.
    qe::Ref<qe::GameObject> second(secondObj);
    Frames(1);
    EXPECT_FALSE(second) << "the copy is gone at the end of the frame";
    EXPECT_EQ(EventController::Instance, first);
    qe::World::Get().Reset();
    EXPECT_EQ(EventController::Instance, nullptr);
}

TEST_F(AnalyticsTimeTest, OperationsAreCallableByName) {
    MakeReadyFacade();
    auto* ec = qe::GameObject::Create("Events")->AddComponent<EventController>();
    std::string err;
    // Arguments arrive as a JSON array. Index 4 is reported as level 5, which the parameter check
    // below confirms.
    ASSERT_TRUE(qe::TypeRegistry::Call(*ec, "LogShow_PauseButton", json::array({4}), err)) << err;
    ASSERT_TRUE(qe::TypeRegistry::Call(Logger(), "LogShow_checkpoint_07", json::array(), err)) << err;
    EXPECT_EQ(AnalyticsNames(Analytics().size() - 2), (std::vector<std::string>{"Pause", "checkpoint_07"}));
    EXPECT_EQ(Analytics()[Analytics().size() - 2]["params"][0]["value"], 5);
    const auto* info = qe::TypeRegistry::Get().Find("AnalyticsEventControler");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("analyticsInitDone"), nullptr);
    EXPECT_EQ(info->Inspect(Logger())["fields"]["dependencyStatus"], "Available");
}

}  // namespace
