/*
 * Tests HttpRemoteConfig against a loopback HTTP server, with the clock, the network switch and
 * the service URL set by the test. The fixture serves kRemote and registers defaults that differ
 * from it, so a read shows which set is current. Fetch turns the callback into a returned status
 * by stepping frames; after that a test calls Activate and reads again. The server's arrival count
 * shows whether a transfer really took place. The last two tests check text parsing and integer
 * reading without a server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "loopback_server.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/http_remote_config.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "pump.hpp"

using qe::FetchStatus;
using qe::HttpRemoteConfig;
using Kind = FetchStatus::Kind;

namespace {
// Holds a number, an object, a boolean and a string, so several conversions are covered. Life_Time
// is 20 here and 15 in the defaults, and greeting has no default at all.
const nlohmann::json kRemote = {{"Life_Time", 20},
                                {"inter_ad_config", {{"id", 1}, {"level_start_show", 3}, {"capping_time", 45.5}}},
                                {"Skip_Tutorial", true},
                                {"greeting", "hi"}};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        ASSERT_FALSE(dir_.empty());
        server_ = std::make_unique<LoopbackServer>(dir_ / "server");
        server_->Configure({{"body", kRemote.dump()}});
        ASSERT_TRUE(server_->Start());
        UseUrl(server_->Url("/config.json"));
        // The time is set by hand so that a test can cross a cache expiry with Advance instead of
        // waiting for it.
        qe::Clock::Set(1'700'000'000);
        qe::ClearLog();
        config_.SetDefaults({{"Life_Time", "15"}, {"inter_ad_config", ""}, {"Skip_Tutorial", "1"}});
    }
    void TearDown() override {
        server_->Stop();
        // The override and the clock are set through static calls and outlive the fixture, so they
        // are put back for the next test.
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        std::filesystem::remove_all(dir_);
    }
    static void UseUrl(const std::string& url, double timeout = 5) {
        qe::Settings::SetForTest({{"services", {{"remote_config_url", url}, {"remote_config_timeout_seconds", timeout}}}});
    }
    // Starts a fetch and runs frames until it is answered.
    std::optional<FetchStatus> Fetch(int64_t cacheExpiration = 0) {
        std::optional<FetchStatus> got;
        // With the default expiration of 0 a repeated Fetch goes to the server again instead of
        // being throttled.
        config_.FetchAsync(cacheExpiration, [&](FetchStatus s) { got = s; });
        EXPECT_FALSE(got) << "answered inside the call";
        // If the pump's ten seconds run out first, got stays empty and the caller sees no status.
        PumpFramesUntil([&] { return got.has_value(); });
        return got;
    }
    size_t Gets() const { return server_->Arrivals(); }
    static bool LoggedError(const std::string& part) {
        for (const auto& l : qe::LogLines())
            if (l.error && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::unique_ptr<LoopbackServer> server_;
    HttpRemoteConfig config_;
};

TEST_F(RemoteConfigTest, DefaultsServeReadsBeforeAnyFetch) {
    EXPECT_EQ(config_.LastFetchStatus().kind, Kind::NoFetchYet);
    EXPECT_EQ(config_.GetInt("Life_Time"), 15);
    EXPECT_EQ(config_.GetString("inter_ad_config"), "");
    EXPECT_EQ(config_.GetString("unknown"), "");
    EXPECT_EQ(config_.GetInt("unknown"), 0);
    // The names come in byte order, so the two with capitals stand before inter_ad_config.
    EXPECT_EQ(config_.Keys(), (std::vector<std::string>{"Life_Time", "Skip_Tutorial", "inter_ad_config"}));
    // Nothing has been fetched, so there is nothing to activate, and asking must not start a
    // transfer either.
    EXPECT_FALSE(config_.Activate());
    EXPECT_EQ(Gets(), 0u);
}

TEST_F(RemoteConfigTest, FetchedValuesApplyOnlyAfterActivate) {
    auto st = Fetch();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->kind, Kind::Success);
    EXPECT_EQ(config_.LastFetchStatus().kind, Kind::Success);
    EXPECT_EQ(config_.GetInt("Life_Time"), 15) << "fetched values are not current before Activate";

    EXPECT_TRUE(config_.Activate());
    EXPECT_EQ(config_.GetInt("Life_Time"), 20);
    // A JSON boolean is kept as the text "true". That is not a whole number, so TryGetInt gives
    // nothing, although the default it replaced was "1".
    EXPECT_EQ(config_.GetString("Skip_Tutorial"), "true");
    EXPECT_EQ(config_.TryGetInt("Skip_Tutorial"), std::nullopt);
    // The object is kept as JSON text; comparing it parsed leaves spacing and key order out of the
    // test.
    EXPECT_EQ(nlohmann::json::parse(config_.GetString("inter_ad_config")), kRemote["inter_ad_config"]);
    EXPECT_EQ(config_.GetString("greeting"), "hi");
    // Three defaults plus greeting, which the server alone supplies: the keys are the union of
    // both sets.
    EXPECT_EQ(config_.Keys().size(), 4u);
    EXPECT_FALSE(config_.Activate()) << "nothing new to activate";

    // The same answer again changes nothing; a new one does.
    ASSERT_EQ(Fetch()->kind, Kind::Success);
    EXPECT_FALSE(config_.Activate());
    // This body replaces the whole answer, so every key except Life_Time disappears from the
    // fetched set.
    server_->Configure({{"body", R"({"Life_Time": 7})"}});
    ASSERT_EQ(Fetch()->kind, Kind::Success);
    EXPECT_TRUE(config_.Activate());
    EXPECT_EQ(config_.GetInt("Life_Time"), 7);
    EXPECT_EQ(config_.GetString("greeting"), "") << "a key the service dropped falls back to its default";
    // The unchanged second answer still cost a transfer: whether there is something new is decided
    // by content, after the fetch.
    EXPECT_EQ(Gets(), 3u);
}

TEST_F(RemoteConfigTest, FetchWithinCacheExpirationIsThrottledWithoutNetwork) {
    const int64_t start = qe::Clock::NowEpoch();
    ASSERT_EQ(Fetch()->kind, Kind::Success);
    // The success just before is younger than 3600 seconds, so the answer is Throttled and the
    // arrival count stays at 1.
    auto st = Fetch(3600);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->kind, Kind::Throttled);
    EXPECT_EQ(st->throttledUntil, start + 3600);
    EXPECT_EQ(config_.LastFetchStatus().kind, Kind::Throttled);
    EXPECT_EQ(Gets(), 1u);

    // One second past the 3600-second window, so the same call goes to the server again.
    qe::Clock::Advance(3601);
    EXPECT_EQ(Fetch(3600)->kind, Kind::Success);
    EXPECT_EQ(Gets(), 2u);
}

TEST_F(RemoteConfigTest, ConcurrentCallersShareOneTransfer) {
    int answered = 0;
    // Adding the comparison counts successes alone, so reaching 2 proves that both callers were
    // answered and that both got Success.
    config_.FetchAsync(0, [&](FetchStatus s) { answered += s.kind == Kind::Success; });
    EXPECT_EQ(config_.LastFetchStatus().kind, Kind::Pending);
    config_.FetchAsync(0, [&](FetchStatus s) { answered += s.kind == Kind::Success; });
    ASSERT_TRUE(PumpFramesUntil([&] { return answered == 2; }));
    EXPECT_EQ(Gets(), 1u);
}

// One way for a fetch to fail, with the text that must appear in the reported reason. The timeout
// is in seconds and goes into the settings next to the URL.
struct BadAnswer {
    const char* name;
    nlohmann::json server;  // config of the loopback server; null: nobody listens
    double timeout;
    bool networkOff;
    const char* reasonPart;
};
// googletest finds this overload and prints the case's name instead of its raw bytes.
void PrintTo(const BadAnswer& a, std::ostream* os) { *os << a.name; }

class RemoteConfigFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(RemoteConfigFailureTest, FailedFetchKeepsCurrentValues) {
    // A good fetch is activated first, so there is a current value of 20 that a failure could
    // damage. Several bad answers carry Life_Time 3, which would show up if a rejected body leaked
    // through.
    ASSERT_EQ(Fetch()->kind, Kind::Success);
    ASSERT_TRUE(config_.Activate());
    qe::ClearLog();

    const BadAnswer& c = GetParam();
    if (c.server.is_null()) UseUrl("http://127.0.0.1:" + std::to_string(LoopbackServer::DeadPort()) + "/", c.timeout);
    else {
        server_->Configure(c.server);
        UseUrl(server_->Url("/config.json"), c.timeout);
    }
    // Switched off after the good fetch, which is why the arrival count expected below is 1 and
    // not 0.
    if (c.networkOff) qe::Network::SetOverride(false);

    auto st = Fetch();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->kind, Kind::Failure);
    EXPECT_NE(st->reason.find(c.reasonPart), std::string::npos) << st->reason;
    EXPECT_EQ(config_.LastFetchStatus().kind, Kind::Failure);
    EXPECT_TRUE(LoggedError("remote config")) << "a failed fetch leaves a log line";
    // A failed fetch must leave nothing waiting, or this would report a change and replace the 20.
    EXPECT_FALSE(config_.Activate());
    EXPECT_EQ(config_.GetInt("Life_Time"), 20);
    if (c.networkOff) {
        EXPECT_EQ(Gets(), 1u) << "no transfer while the network is off";
    }
}

// OverSize sends ten spaces 120'000 times, about 1.2 million bytes, to pass the size limit.
// TimeOut has the server wait 3 seconds against a limit of 0.3. The lambda at the end turns the
// case name into the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigFailureTest,
    ::testing::Values(BadAnswer{"OverSize", {{"body", "          "}, {"repeat", 120'000}}, 5, false, "larger than"},
                      BadAnswer{"InvalidJson", {{"body", R"({"Life_Time": 3,)"}}, 5, false, "not valid JSON"},
                      BadAnswer{"ArrayTopLevel", {{"body", R"([{"Life_Time": 3}])"}}, 5, false, "JSON object"},
                      BadAnswer{"ServerError", {{"status", 500}, {"body", R"({"Life_Time": 3})"}}, 5, false, "500"},
                      BadAnswer{"TimeOut", {{"delay", 3}, {"body", R"({"Life_Time": 3})"}}, 0.3, false, "Timeout"},
                      BadAnswer{"ConnectionRefused", nullptr, 5, false, "connect"},
                      BadAnswer{"NetworkOff", {{"body", R"({"Life_Time": 3})"}}, 5, true, "network is off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, FetchesFromAFile) {
    auto file = dir_ / "remote.json";
    std::ofstream(file) << R"({"Life_Time": 42, "rate_config": {"on": false}})";
    UseUrl("file://" + file.string());
    qe::Network::SetOverride(false);  // a local file needs no network
    ASSERT_EQ(Fetch()->kind, Kind::Success);
    ASSERT_TRUE(config_.Activate());
    EXPECT_EQ(config_.GetInt("Life_Time"), 42);
    // Nested values are written out again in compact form: the space after the colon in the file
    // is gone.
    EXPECT_EQ(config_.GetString("rate_config"), R"({"on":false})");

    // Two failing fetches follow, and the activated 42 must survive both.
    UseUrl("file://" + (dir_ / "missing.json").string());
    EXPECT_EQ(Fetch()->kind, Kind::Failure);
    UseUrl("");
    EXPECT_EQ(Fetch()->kind, Kind::Failure);
    EXPECT_EQ(config_.GetInt("Life_Time"), 42);
}

TEST_F(RemoteConfigTest, DestroyedWhileFetchingIsQuiet) {
    server_->Configure({{"delay", 5}, {"body", "{}"}});
    bool answered = false;
    {
        HttpRemoteConfig doomed;
        doomed.FetchAsync(0, [&](FetchStatus) { answered = true; });
        // Waiting for the request to arrive makes sure doomed is destroyed in the middle of a
        // transfer, while the server still holds its answer back.
        ASSERT_TRUE(PumpFramesUntil([&] { return Gets() == 1; }));
    }
    // These frames drain the main-thread queue, where a late answer would otherwise reach the
    // callback.
    for (int i = 0; i < 5; ++i) qe::World::Get().Step(1.0f / 60.0f);
    EXPECT_FALSE(answered);
}

TEST(RemoteConfigValues, ParseKeepsTextOfEveryKind) {
    std::map<std::string, std::string> v;
    std::string error;
    ASSERT_TRUE(HttpRemoteConfig::ParseValues(
        R"({"s": "x", "i": 3, "n": -2, "f": 45.5, "b": false, "o": {"k": [1, 2]}, "a": [1], "z": null})", v, error));
    // Strings lose their quotes, numbers and booleans keep their JSON spelling, objects and arrays
    // become compact JSON, and null becomes empty text.
    EXPECT_EQ(v, (std::map<std::string, std::string>{{"s", "x"},
                                                     {"i", "3"},
                                                     {"n", "-2"},
                                                     {"f", "45.5"},
                                                     {"b", "false"},
                                                     {"o", R"({"k":[1,2]})"},
                                                     {"a", "[1]"},
                                                     {"z", ""}}));
    // Broken JSON and valid JSON that is not an object are both refused, and the caller's map must
    // keep what it held.
    for (const char* bad : {"", "nope", "[1]", "\"text\"", "{\"a\":1"}) {
        std::map<std::string, std::string> untouched{{"keep", "1"}};
        EXPECT_FALSE(HttpRemoteConfig::ParseValues(bad, untouched, error)) << bad;
        EXPECT_EQ(untouched.size(), 1u) << bad;
    }
}

TEST(RemoteConfigValues, IntegersAreWholeNumbersOnly) {
    // The whole text has to be the number: "12abc" fails on its tail, " 7" on its leading space,
    // and the long run of nines because it does not fit int64_t.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"15", 15}, {"-3", -3}, {"0", 0}, {"15.5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"12abc", std::nullopt}, {" 7", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        HttpRemoteConfig c;
        c.SetDefaults({{"k", text}});
        EXPECT_EQ(c.TryGetInt("k"), expected) << text;
        // GetInt gives 0 for text it cannot read, so TryGetInt is the one that tells a real "0"
        // from a failure.
        EXPECT_EQ(c.GetInt("k"), expected.value_or(0)) << text;
    }
}

}  // namespace
