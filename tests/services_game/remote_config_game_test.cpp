/*
 * Runs the remote config fetch end to end against a local HTTP server. A test writes the answer
 * with Serve, builds the facade, which sets the fetch going, and steps frames until the log shows
 * how it ended; it then compares the stored preferences and the live record on the API object. The
 * answer, URL and timeout have to be in place before the facade is made. Tests that loop over
 * cases reset the world, log and services per case, because the wait reads the log and an old line
 * would end it at once.
 */
#include <chrono>
#include <memory>
#include <thread>

#include "loopback_server.hpp"
#include "services_fixture.hpp"

using nlohmann::json;
using quillo::API;

namespace {

class RemoteConfigGameTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base goes first: it creates dir_, under which the server keeps its files, and fills
        // base_, which SetService edits.
        ServicesFixture::SetUp();
        server_ = std::make_unique<LoopbackServer>(dir_ / "server");
        ASSERT_TRUE(server_->Start());
        SetService("remote_config_url", server_->Url("/config.json"));
        SetService("remote_config_timeout_seconds", 5);
    }
    void TearDown() override {
        // The server reads and writes inside dir_, so it has to be gone before the base removes
        // that folder.
        server_->Stop();
        ServicesFixture::TearDown();
    }
    // The values are dumped to a string, because the server sends "body" as it stands. Configure
    // replaces the whole config, so a status or delay set earlier is dropped and the answer is a
    // plain 200.
    void Serve(const json& values) { server_->Configure({{"body", values.dump()}}); }

    // Runs frames until the fetch has been answered (bounded wait on the loopback server).
    bool FetchAnswered(double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Success and failure both end the wait, so true means no more than that the fetch is
        // over; the failure tests use this as well.
        while (!Logged("Fetch completed successfully!", false) && !Logged("Fetch encountered an error.", false)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            // Frames move game time without waiting, so the sleep gives the server real time to
            // answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(1);
        return true;
    }
    static const quillo::DataRemoteConfig& Live() { return API::Instance->DataRemoteConfig; }

    std::unique_ptr<LoopbackServer> server_;
};

TEST_F(RemoteConfigGameTest, DefaultsBeforeAnyFetch) {
    SetService("analytics_dependency_ok", false);  // no ready SDK, no fetch
    MakeFacade();
    Frames(3);
    EXPECT_EQ(server_->Arrivals(), 0u);
    EXPECT_FALSE(qe::Prefs::HasKey("Life_Time")) << "heart readers use 30 while it is absent";
    const auto& r = Live();
    EXPECT_EQ(r.inter_Ad_Config.level_start_show, 2);
    EXPECT_FLOAT_EQ(r.inter_Ad_Config.capping_time, 30);
    EXPECT_TRUE(r.open_Ad_Config.on);
    EXPECT_FLOAT_EQ(r.open_Ad_Config.capping_time, 30);
    EXPECT_TRUE(r.rate_Config.on);
    EXPECT_EQ(r.rate_Config.level_show, 3);
    EXPECT_FLOAT_EQ(r.loading_Config.loading_time, 3);
    EXPECT_TRUE(r.offline_play_on_off.on);
}

TEST_F(RemoteConfigGameTest, SuccessfulFetchFillsThePreferencesAndTheLiveRecord) {
    // Records arrive in two shapes: nested objects, and for open_ad_config a string that itself
    // holds JSON. Skip_Tutorial comes as the string "0" and still has to be stored as an integer.
    Serve({{"Interstitial_Each_Action", 0},
           {"Skip_Tutorial", "0"},
           {"inter_ad_config", {{"id", 1}, {"level_start_show", 3}, {"capping_time", 45.0}}},
           {"open_ad_config", R"({"id": 2, "on": false, "capping_time": 12})"},
           {"rate_config", {{"id", 3}, {"on", false}, {"level_show", 5}}},
           {"loading_config", {{"id", 4}, {"loading_time", 1.5}}},
           {"offline_play_on_off", {{"id", 5}, {"on", false}}}});
    MakeFacade();
    ASSERT_TRUE(FetchAnswered());
    EXPECT_EQ(server_->Arrivals(), 1u);
    EXPECT_EQ(qe::Prefs::GetInt("Life_Time", -1), 15) << "no remote value: the registered default";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(qe::Prefs::GetInt("Interstitial_Each_Action", -1), 0);
    EXPECT_EQ(qe::Prefs::GetInt("Skip_Tutorial", -1), 0);
    // An object is compared after parsing, so key order and spacing do not matter; a record sent
    // as a string must be stored character for character.
    EXPECT_EQ(json::parse(qe::Prefs::GetString("inter_ad_config")), json::parse(R"({"id":1,"level_start_show":3,"capping_time":45.0})"));
    EXPECT_EQ(qe::Prefs::GetString("open_ad_config"), R"({"id": 2, "on": false, "capping_time": 12})");
    const auto& r = Live();
    EXPECT_EQ(r.inter_Ad_Config.id, 1);
    EXPECT_EQ(r.inter_Ad_Config.level_start_show, 3);
    EXPECT_FLOAT_EQ(r.inter_Ad_Config.capping_time, 45);
    EXPECT_FALSE(r.open_Ad_Config.on);
    EXPECT_FLOAT_EQ(r.open_Ad_Config.capping_time, 12);
    EXPECT_EQ(r.rate_Config.level_show, 5);
    EXPECT_FLOAT_EQ(r.loading_Config.loading_time, 1.5f);
    EXPECT_FALSE(r.offline_play_on_off.on);
    EXPECT_TRUE(Logged("Fetching data...", false));

    // Once per run: a second start request asks nobody.
    API::Instance->gameObject().GetComponent<quillo::CloudRemoteConfig>()->InitializeRemoteConfig();
    Frames(5);
    EXPECT_EQ(server_->Arrivals(), 1u);
}

TEST_F(RemoteConfigGameTest, MissingFieldsKeepTheRecordDefaults) {
    // "{}" parses as a record that sets nothing, so open_ad_config stays on.
    Serve({{"Life_Time", 20}, {"inter_ad_config", {{"id", 1}, {"level_start_show", 3}}}, {"open_ad_config", "{}"}});
    MakeFacade();
    ASSERT_TRUE(FetchAnswered());
    EXPECT_EQ(qe::Prefs::GetInt("Life_Time"), 20);
    EXPECT_EQ(Live().inter_Ad_Config.level_start_show, 3);
    EXPECT_FLOAT_EQ(Live().inter_Ad_Config.capping_time, 30) << "no capping_time: still 30 seconds";
    EXPECT_TRUE(Live().open_Ad_Config.on);
}

// Each record stands on its own: a bad one keeps its member, the others apply.
TEST_F(RemoteConfigGameTest, UnparsableRecordKeepsItsMemberAndTheOthersApply) {
    struct Case {
        const char* what;
        json badValue;
    };
    // The three bad values fail at different stages: the text does not parse, it parses to an
    // array, or a field has the wrong type.
    const Case cases[] = {{"broken JSON", "{\"on\": fals"},
                          {"not an object", "[1, 2]"},
                          {"wrong field type", R"({"capping_time": "soon"})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qe::World::Get().Reset();
        // Without this the completion line of the previous case would end FetchAnswered before the
        // new fetch is done.
        qe::ClearLog();
        quillo::GameServices::Reset();
        Serve({{"inter_ad_config", {{"capping_time", 50}}},
               {"open_ad_config", c.badValue},
               {"rate_config", {{"level_show", 9}}},
               {"loading_config", {{"loading_time", 7}}}});
        MakeFacade();
        // Set after the facade exists and before a frame runs, so the answer's 9 has something to
        // overwrite.
        API::Instance->DataRemoteConfig.rate_Config.level_show = 4;  // a starting value from the template
        ASSERT_TRUE(FetchAnswered());
        EXPECT_FLOAT_EQ(Live().inter_Ad_Config.capping_time, 50) << "records before the bad one are applied";
        EXPECT_FLOAT_EQ(Live().open_Ad_Config.capping_time, 30);
        EXPECT_EQ(Live().rate_Config.level_show, 9) << "records after the bad one are applied too";
        EXPECT_FLOAT_EQ(Live().loading_Config.loading_time, 7);
        EXPECT_EQ(qe::Prefs::GetString("open_ad_config"), c.badValue.is_string() ? c.badValue.get<std::string>()
                                                                                 : c.badValue.dump());
        EXPECT_TRUE(qe::Prefs::HasKey("loading_config")) << "every string is stored before parsing";
        EXPECT_TRUE(Logged("remote config: open_ad_config is not a valid record", true));
    }
}

// A value out of its range keeps the stored or built-in one, with a line naming it.
TEST_F(RemoteConfigGameTest, OutOfRangeValuesKeepTheStoredOrBuiltInOne) {
    struct Case {
        const char* what;
        json answer;
        const char* logged;
    };
    const Case cases[] = {
        {"no minutes per heart", {{"Life_Time", 0}}, "Life_Time 0 is out of range"},
        {"negative minutes per heart", {{"Life_Time", -5}}, "Life_Time -5 is out of range"},
        {"hearts never refill", {{"Life_Time", 2147483647}}, "Life_Time 2147483647 is out of range"},
        {"negative capping", {{"inter_ad_config", {{"capping_time", -1}}}}, "inter_ad_config.capping_time -1"},
        {"endless capping", {{"inter_ad_config", {{"capping_time", 1e30}}}}, "inter_ad_config.capping_time"},
        {"app-open capping", {{"open_ad_config", {{"capping_time", -30}}}}, "open_ad_config.capping_time -30"},
        {"rating past the last level", {{"rate_config", {{"level_show", 100000}}}}, "rate_config.level_show"},
        {"a loading screen of hours", {{"loading_config", {{"loading_time", 9000}}}}, "loading_time 9000"},
        {"an interstitial flag of 7", {{"Interstitial_Each_Action", 7}}, "Interstitial_Each_Action 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qe::World::Get().Reset();
        qe::ClearLog();
        // Clears what the case before stored; its Skip_Tutorial of 0 would otherwise satisfy the
        // check below by itself.
        qe::Prefs::DeleteAll();
        quillo::GameServices::Reset();
        // 25 differs from the registered default of 15, so the check can tell a kept value from a
        // default that was written over it.
        qe::Prefs::SetInt("Life_Time", 25);
        json answer = c.answer;
        answer["Skip_Tutorial"] = 0;  // a good value beside the bad one still lands
        Serve(answer);
        MakeFacade();
        ASSERT_TRUE(FetchAnswered());
        EXPECT_TRUE(Logged(c.logged, true));
        // Absent from the answer, the registered default (15) lands.
        EXPECT_EQ(qe::Prefs::GetInt("Life_Time"), c.answer.contains("Life_Time") ? 25 : 15);
        EXPECT_EQ(qe::Prefs::GetInt("Interstitial_Each_Action", 1), 1);
        EXPECT_EQ(qe::Prefs::GetInt("Skip_Tutorial", -1), 0);
        EXPECT_FLOAT_EQ(Live().inter_Ad_Config.capping_time, 30);
        EXPECT_FLOAT_EQ(Live().open_Ad_Config.capping_time, 30);
        EXPECT_EQ(Live().rate_Config.level_show, 3);
        EXPECT_FLOAT_EQ(Live().loading_Config.loading_time, 3);
    }
}

// Nested past any sane record: refused in one line, the game keeps running.
TEST_F(RemoteConfigGameTest, DeeplyNestedAnswerIsRefused) {
    // Balanced brackets make this valid JSON, so the depth alone is what gets it refused. It is
    // built as text and goes to Configure directly, because Serve takes a value that is already
    // parsed.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    server_->Configure({{"body", "{\"Life_Time\": " + deep + "}"}});
    MakeFacade();
    ASSERT_TRUE(FetchAnswered());
    EXPECT_TRUE(Logged("nested deeper than", true));
    // Not even the registered default is written, unlike an answer that merely lacks the key.
    EXPECT_FALSE(qe::Prefs::HasKey("Life_Time"));
}

TEST_F(RemoteConfigGameTest, EmptyStringLeavesTheMemberUntouched) {
    Serve({{"rate_config", ""}, {"inter_ad_config", {{"capping_time", 10}}}});
    MakeFacade();
    // Both values differ from the built-in 3 and true, so falling back to the defaults would fail
    // the test too.
    API::Instance->DataRemoteConfig.rate_Config.level_show = 8;
    API::Instance->DataRemoteConfig.rate_Config.on = false;
    ASSERT_TRUE(FetchAnswered());
    EXPECT_EQ(Live().rate_Config.level_show, 8);
    EXPECT_FALSE(Live().rate_Config.on);
    EXPECT_FLOAT_EQ(Live().inter_Ad_Config.capping_time, 10);
    EXPECT_EQ(qe::Prefs::GetString("rate_config", "unset"), "");
}

TEST_F(RemoteConfigGameTest, NonNumericPlainValueKeepsTheStoredOne) {
    qe::Prefs::SetInt("Life_Time", 25);
    Serve({{"Life_Time", "soon"}, {"Skip_Tutorial", 0}});
    MakeFacade();
    ASSERT_TRUE(FetchAnswered());
    EXPECT_EQ(qe::Prefs::GetInt("Life_Time"), 25);
    EXPECT_EQ(qe::Prefs::GetInt("Skip_Tutorial", -1), 0);
    EXPECT_TRUE(Logged("remote config: Life_Time is not a whole number", true));
}

TEST_F(RemoteConfigGameTest, FailedFetchKeepsEverything) {
    struct Case {
        const char* what;
        bool dead;
        json server;
        double timeout;
    };
    // Each case isolates one cause: the time-out body is a valid answer that comes after 2 s
    // against a limit of 0.3 s, and the 503 body is valid JSON, so the status alone makes it fail.
    const Case cases[] = {
        {"dead server", true, nullptr, 5},
        {"time-out", false, {{"body", R"({"Life_Time": 40})"}, {"delay", 2}}, 0.3},
        {"server error", false, {{"status", 503}, {"body", "{}"}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qe::World::Get().Reset();
        qe::ClearLog();
        quillo::GameServices::Reset();
        qe::Prefs::DeleteAll();
        // The URL is set in both branches, since SetService changes stay in base_ and the dead
        // address would carry over to the next case.
        if (c.dead) SetService("remote_config_url", "http://127.0.0.1:" + std::to_string(LoopbackServer::DeadPort()) + "/");
        else {
            server_->Configure(c.server);
            SetService("remote_config_url", server_->Url("/config.json"));
        }
        SetService("remote_config_timeout_seconds", c.timeout);
        MakeFacade();
        ASSERT_TRUE(FetchAnswered());
        EXPECT_TRUE(Logged("Fetch encountered an error.", false));
        EXPECT_TRUE(Logged("Fetch failed for unknown reason", false));
        // A failed fetch does not write the registered 15 either, so readers still see an absent
        // key.
        EXPECT_FALSE(qe::Prefs::HasKey("Life_Time"));
        EXPECT_FALSE(qe::Prefs::HasKey("inter_ad_config"));
        EXPECT_FLOAT_EQ(Live().inter_Ad_Config.capping_time, 30);
    }
}

}  // namespace
