/*
 * Runs the game binary headless as a child process against a loopback HTTP server and judges it by
 * its exit code, its JSON report and the requests the server received. A test makes its temporary
 * directory first, may store a consent answer and start the server, then calls Play with settings
 * and a script of steps; the report readers have nothing to read before Play returns. The
 * loading-time suite at the end starts no process: it calls the game's function directly on an API
 * component placed in the World, which is shared state and so is reset before and after.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "flow/start_game.hpp"
#include "loopback_server.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "services/api.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The real game started with no --scene, with settings merged over the shipped ones.
struct GameProcess {
    fs::path dir;
    json report;
    explicit GameProcess(const std::string& tag) {
        // The process id and the tag keep test processes running side by side apart; the removal
        // that follows clears what an earlier process with the same id left behind.
        dir = fs::temp_directory_path() / ("quillo-svc-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    // The consent form, answered in an earlier run, does not hold the game up.
    void ConsentGiven() {
        std::ofstream(dir / "data" / "consent.json")
            << R"({"status":"Obtained","choice":"accepted","time":"x"})";
    }
    ~GameProcess() { fs::remove_all(dir); }
    // Returns the game's exit code, or -1 if it ended otherwise, for example by a signal. The
    // report is replaced on each call, and is null when the file is missing or does not parse.
    int Play(const json& settings, const json& steps) {
        // The unnamed stream closes at the end of its statement, so the file is complete on disk
        // before the game is started.
        std::ofstream(dir / "settings.json") << settings.dump();
        std::ofstream(dir / "script.json") << steps.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --data-dir " +
                                (dir / "data").string() + " --settings " + (dir / "settings.json").string() +
                                " --script " + (dir / "script.json").string() + " --report " +
                                (dir / "report.json").string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "report.json");
        report = in ? json::parse(in, nullptr, false) : json();
        // With exceptions off, a parse failure gives a discarded value; turning it into null
        // leaves the readers below one "no report" state to handle.
        if (report.is_discarded()) report = json();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Gives null for a preference that is not in the report, so comparing with nullptr checks that
    // nothing was stored. The contains checks must come first, since operator[] on a const json
    // may not be used with a missing key.
    json Pref(const std::string& key) const {
        if (!report.contains("prefs") || !report["prefs"].contains(key)) return nullptr;
        return report["prefs"][key]["value"];
    }
    int ErrorsAbout(const std::string& part) const {
        int n = 0;
        if (report.contains("log"))
            for (const json& l : report["log"]) {
                const std::string s = l.get<std::string>();
                // rfind from position 0 can match only at the start, so this is a prefix test; the
                // bool adds 0 or 1.
                n += s.rfind("[error]", 0) == 0 && s.find(part) != std::string::npos;
            }
        return n;
    }
    std::string Dump() const { return report.is_null() ? "(no report)" : report.dump(1).substr(0, 5000); }
};

// Boot to the gameplay scene within the loading bar and the remote time-out
// (3 s + 2 s), then lose a heart and read the hub's refill clock a second later.
json BootThenLoseAHeart() {
    // The 5.2 s leaves 0.2 s over the two waits added together. The inspect step stays last so
    // that the clock is read after it has run for about a second.
    return json::parse(R"([
        {"until": {"scene": 3}, "timeout": 5.2},
        {"until": {"active": "CanvasManager"}, "timeout": 1},
        {"wait": 0.5},
        {"call": "CanvasManager.SetHeath", "args": [-1]},
        {"wait": 1.0},
        {"inspect": "CanvasManager"}
    ])");
}

// One server behaviour together with the outcome expected from it. The name also becomes the
// test's name and part of its directory, so it must be unique and made of letters, digits or
// underscores.
struct Remote {
    const char* name;
    json server;       // the loopback server's answer; null: nobody listens
    int lifeTime;      // stored "Life_Time"; 0: absent
    int remoteErrors;  // error lines about the remote configuration; -1: at most one
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Remote& r, std::ostream* os) {
    *os << r.name;
}
class RemoteConfig : public ::testing::TestWithParam<Remote> {};

// The boot must reach the hub and exit with 0 for every answer. The refill clock then shows which
// period is in use, because it starts from that period and counts down.
TEST_P(RemoteConfig, TheBootGoesOnAndTheHubFollowsWhatWasStored) {
    const Remote& r = GetParam();
    GameProcess run(r.name);
    run.ConsentGiven();
    LoopbackServer server(run.dir / "server");
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::DeadPort()) + "/config";
    if (!r.server.is_null()) {
        server.Configure(r.server);
        ASSERT_TRUE(server.Start());
        url = server.Url("/config");
    }
    // These 2 seconds are part of the script's 5.2 s limit, so a longer time-out here needs a
    // longer one there.
    const json settings = {{"services", {{"remote_config_url", url}, {"remote_config_timeout_seconds", 2}}}};
    ASSERT_EQ(run.Play(settings, BootThenLoseAHeart()), 0) << run.Dump();
    server.Stop();

    // Minutes to seconds: a stored 7 gives 420, so the clock must read between 418 and 420. With
    // nothing stored the built-in 30 minutes give 1800.
    const float period = float(r.lifeTime ? r.lifeTime : 30) * 60.0f;
    if (r.lifeTime) {
        EXPECT_EQ(run.Pref("Life_Time"), r.lifeTime);
        EXPECT_EQ(run.Pref("loading_config"), R"({"id":4,"loading_time":2.5})")
            << "the record's text is kept";
    } else {
        EXPECT_EQ(run.Pref("Life_Time"), nullptr) << run.Dump();
    }
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(run.report["inspect"].size(), 1u) << run.Dump();
    const float left = run.report["inspect"][0]["fields"]["timeHeath"].get<float>();
    EXPECT_LT(left, period);
    EXPECT_GT(left, period - 2.0f) << "the clock counts down from one period";
    // A slow answer's time-out runs on the wall clock, which a fast headless run may outpace.
    if (r.remoteErrors < 0)
        EXPECT_LE(run.ErrorsAbout("remote config"), 1) << run.Dump();
    else
        EXPECT_EQ(run.ErrorsAbout("remote config"), r.remoteErrors) << run.Dump();
}

// The loading record is a JSON string inside the JSON body, not a nested object, which is why the
// test can compare it character by character. The TooSlow case reuses this body, so its content is
// good and just the delay makes it fail.
const json kServed = {
    {"status", 200},
    {"body", json{{"Life_Time", 7}, {"loading_config", R"({"id":4,"loading_time":2.5})"}}.dump()}};

// Every failing case expects lifeTime 0, meaning nothing is stored. Malformed is cut off after a
// valid Life_Time of 7, so it also shows that a partly readable answer is not half applied.
INSTANTIATE_TEST_SUITE_P(
    Flow, RemoteConfig,
    ::testing::Values(
        Remote{"Served", kServed, 7, 0}, Remote{"ServerDown", nullptr, 0, 1},
        Remote{"TooSlow", {{"status", 200}, {"delay", 6}, {"body", kServed["body"]}}, 0, -1},
        Remote{"Malformed", {{"status", 200}, {"body", "{\"Life_Time\": 7,"}}, 0, 1},
        Remote{"TooLarge",
               {{"status", 200}, {"body", "{\"a\":\"" + std::string(1 << 12, 'x')}, {"repeat", 400}},
               0,
               1},
        Remote{"ServerError", {{"status", 500}, {"body", "oops"}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ConsentGiven is left out on purpose: the form must appear and be accepted by the script before
// level 0 is played.
TEST(Analytics, AWonFirstLevelReachesTheSinkAndTheCollector) {
    GameProcess run("analytics");
    LoopbackServer collector(run.dir / "collector");
    collector.Configure({{"status", 200}, {"body", "{}"}});
    ASSERT_TRUE(collector.Start());
    std::ifstream lin(fs::path(QUILLO_ASSETS_DIR) / "levels" / "0.json");
    const json level = json::parse(lin, nullptr, false);
    ASSERT_TRUE(level.is_object() && level.contains("solution")) << "level 0 records its solution";
    json steps = json::parse(R"([
        {"until": {"scene": 3}, "timeout": 5},
        {"until": {"active": "ConsentForm"}, "timeout": 2},
        {"call": "ConsentFormOverlay.Accept"},
        {"wait": 0.5},
        {"call": "CanvasManager.onplayGAME", "args": [0]},
        {"wait": 1.6}
    ])");
    // The recorded solution is appended unchanged, so its entries have to be valid driver steps.
    for (const json& s : level["solution"]) steps.push_back(s);
    steps.push_back({{"until", {{"active", "WinPopup"}}}, {"timeout", 20}});
    steps.push_back({{"until", {{"active", "NextButton"}}}, {"timeout", 15}});
    steps.push_back({{"tap", "NextButton"}});
    steps.push_back({{"frames", 600}});
    ASSERT_EQ(run.Play({{"services", {{"analytics_upload_url", collector.Url("/collect")}}}}, steps), 0)
        << run.Dump();

    int starts = 0, ends = 0;
    for (const json& e : run.report["analytics"]) {
        starts += e.value("event", "") == "level_start";
        ends += e.value("event", "") == "level_end";
    }
    // The run goes on for 600 frames after NextButton is tapped, which leaves room for another
    // level_start, so starts has just a lower bound. One level is won, so there must be exactly
    // one end.
    EXPECT_GE(starts, 1) << run.Dump();
    EXPECT_EQ(ends, 1) << run.Dump();

    // The outbox posts from its own thread; give it a moment after the run.
    bool startSent = false, endSent = false;
    // Up to 50 passes of 100 ms, about 5 seconds. The flags keep their value between passes, and
    // the two events may arrive in separate requests.
    for (int i = 0; i < 50 && !(startSent && endSent); ++i) {
        for (const json& r : collector.Requests()) {
            const std::string body = r.value("body", "");
            startSent = startSent || body.find("level_start") != std::string::npos;
            endSent = endSent || body.find("level_end") != std::string::npos;
        }
        if (!(startSent && endSent)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(startSent);
    EXPECT_TRUE(endSent);
}

// The loading bar's length from the live loading record.
struct Loading {
    const char* name;
    float configured, used;
};
void PrintTo(const Loading& l, std::ostream* os) {
    *os << l.name;
}
class LoadingTime : public ::testing::TestWithParam<Loading> {};

TEST_P(LoadingTime, IsTheRecordsValueWithinSaneBounds) {
    const Loading& l = GetParam();
    qe::World::Get().Reset();
    qe::SetLogEcho(false);
    qe::GameObject* go = qe::GameObject::Create("API");
    auto* api = go->AddComponent<quillo::API>();
    api->DataRemoteConfig.loading_Config.loading_time = l.configured;
    quillo::API::Instance = api;
    EXPECT_EQ(quillo::StartGame::LoadingTime(), l.used);
    // Cleared before the reset, so that the static pointer does not outlive the component it
    // points to.
    quillo::API::Instance = nullptr;
    qe::World::Get().Reset();
    qe::SetLogEcho(true);
}

// Infinity is not treated as a huge value: 1e9 is cut to kMaxLoadingSeconds, while infinity and
// NaN both fall back to 3 seconds.
INSTANTIATE_TEST_SUITE_P(
    Flow, LoadingTime,
    ::testing::Values(Loading{"AsConfigured", 2.5f, 2.5f}, Loading{"ShortIsKept", 0.2f, 0.2f},
                      Loading{"HugeIsCapped", 1e9f, quillo::StartGame::kMaxLoadingSeconds},
                      Loading{"NotANumberIsTheBuiltIn", std::numeric_limits<float>::quiet_NaN(), 3.0f},
                      Loading{"InfinityIsTheBuiltIn", std::numeric_limits<float>::infinity(), 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
