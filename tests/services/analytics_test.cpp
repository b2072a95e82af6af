/*
 * Tests the path of an analytics event from a sink to a local log file of JSON lines and, when an
 * upload URL is given, through an SQLite outbox to a collector over HTTP. A loopback server plays
 * the collector and can refuse, delay or acknowledge posts. The local log gives the expected ids,
 * which are compared with what the collector acknowledged or what the outbox still holds. Each
 * test works in its own temporary data folder, which has to be set before a sink is created.
 * Attribution events and the dependency check are covered as well.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "loopback_server.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/analytics_names.hpp"
#include "platform/services/event_uploader.hpp"
#include "platform/services/file_analytics_sink.hpp"
#include "platform/services/file_attribution_sink.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"
#include "pump.hpp"

using nlohmann::json;
using qe::AnalyticsNames;
using qe::FileAnalyticsSink;

namespace {
// The first value is the batch size: ten events need at least three posts. The disk use test
// copies this policy and puts its own limits on top.
const qe::UploadPolicy kQuickRetry{4, 0.01, 0.05, 5};

// A missing file gives an empty list, while a line that is not valid JSON throws and so fails the
// test.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(json::parse(line));
    return out;
}

// Looks at error entries only. SetUp clears the log, so a match comes from the current test.
bool LoggedError(const std::string& part) {
    for (const auto& l : qe::LogLines())
        if (l.error && l.text.find(part) != std::string::npos) return true;
    return false;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        ASSERT_FALSE(dir_.empty());
        qe::ServicesConfig::SetDataDir(dir_.string());
        qe::Settings::SetForTest({{"services", json::object()}});
        qe::ClearLog();
    }
    // The server is stopped before the folder is removed because it was given a directory inside
    // it. Clock and data folder are global and are put back for later tests.
    void TearDown() override {
        if (server_) server_->Stop();
        qe::Clock::UseSystem();
        qe::ServicesConfig::SetDataDir("");
        std::filesystem::remove_all(dir_);
    }
    void StartCollector(const json& config) {
        server_ = std::make_unique<LoopbackServer>(dir_ / "collector");
        // Configured before it starts, so even the first request meets the intended behaviour.
        server_->Configure(config);
        ASSERT_TRUE(server_->Start());
    }
    // Event ids of every batch the collector acknowledged, in arrival order.
    // The collector records a batch just after answering it, so give the
    // record a moment to catch up with the uploader (bounded).
    std::vector<std::string> AcknowledgedIds(size_t expected) const {
        std::vector<std::string> ids;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Each pass rebuilds the list from all requests, so nothing is counted twice by polling
        // itself. Repeated ids are kept, which lets a caller notice an event delivered twice. On
        // timeout it returns what it has, and the caller's comparison fails.
        do {
            ids.clear();
            for (const auto& r : server_->Requests()) {
                // Refused posts don't count as delivery; their events have to show up again in a
                // later, accepted one.
                if (r["status"] != 200) continue;
                EXPECT_EQ(r["method"], "POST");
                EXPECT_EQ(r["ctype"], "application/json");
                for (const auto& e : json::parse(r["body"].get<std::string>())) ids.push_back(e["id"]);
            }
            if (ids.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        return ids;
    }
    std::filesystem::path dir_;
    std::unique_ptr<LoopbackServer> server_;
};

TEST_F(AnalyticsTest, EventsBecomeTypedJsonLines) {
    // A fixed clock makes the time field an exact string to compare with.
    qe::Clock::SetLocal("2024-03-05T10:20:30");
    {
        // The scope ends the sink before the file is read, and leaves the later sink to open a
        // file that already exists.
        FileAnalyticsSink sink;
        sink.LogEvent(AnalyticsNames::kEventLogin);
        // The C++ type of each value decides the type written: 0.25 is a double, 7 an int, and
        // both a literal and a std::string become strings, so "12" is not turned into a number.
        sink.LogEvent("ad_revenue_sdk", {{AnalyticsNames::kParamValue, 0.25},
                                         {AnalyticsNames::kParamCurrency, "USD"},
                                         {"count", 7},
                                         {AnalyticsNames::kParamLevel, std::string("12")}});
    }
    auto lines = ReadLines(dir_ / FileAnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "login");
    EXPECT_EQ(lines[0]["params"], json::array());
    EXPECT_EQ(lines[1]["event"], "ad_revenue_sdk");
    EXPECT_EQ(lines[1]["params"], json::parse(R"([
        {"name": "value", "type": "double", "value": 0.25},
        {"name": "currency", "type": "string", "value": "USD"},
        {"name": "count", "type": "int", "value": 7},
        {"name": "level", "type": "string", "value": "12"}])"));
    for (const auto& l : lines) {
        EXPECT_EQ(l["time"], "2024-03-05T10:20:30");
        EXPECT_EQ(l["session"], lines[0]["session"]);
        // An id is the session, a dash and the sequence number. Events of one sink share the
        // session, and the number rises by one from event to event.
        EXPECT_EQ(l["id"], l["session"].get<std::string>() + "-" + std::to_string(l["seq"].get<int64_t>()));
    }
    EXPECT_EQ(lines[1]["seq"].get<int64_t>(), lines[0]["seq"].get<int64_t>() + 1);

    // A later sink appends rather than replacing the file.
    FileAnalyticsSink again;
    again.LogEvent(AnalyticsNames::kEventLevelStart, {{AnalyticsNames::kParamLevel, "1"}});
    EXPECT_EQ(ReadLines(dir_ / FileAnalyticsSink::kFileName).size(), 3u);
}

TEST_F(AnalyticsTest, AttributionEventsCarryTokenAndPartnerParams) {
    qe::FileAttributionSink sink;
    sink.TrackEvent("a1b2c3", {{"level", "4"}, {"star", "9"}});
    sink.TrackEvent("zz9x8w");
    auto lines = ReadLines(dir_ / qe::FileAttributionSink::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["token"], "a1b2c3");
    EXPECT_EQ(lines[0]["partner"], json({{"level", "4"}, {"star", "9"}}));
    // Without partner parameters the field is still there, as an empty object.
    EXPECT_EQ(lines[1]["partner"], json::object());
    EXPECT_NE(lines[0]["id"], lines[1]["id"]);
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnALaterFrame) {
    const std::pair<json, qe::DependencyStatus> cases[] = {
        {json::object(), qe::DependencyStatus::Available},
        {{{"analytics_dependency_ok", true}}, qe::DependencyStatus::Available},
        {{{"analytics_dependency_ok", false}}, qe::DependencyStatus::Unavailable},
        {{{"analytics_dependency_ok", "no"}}, qe::DependencyStatus::Available},  // malformed: default, logged
    };
    FileAnalyticsSink sink;
    for (const auto& [services, expected] : cases) {
        qe::Settings::SetForTest({{"services", services}});
        std::optional<qe::DependencyStatus> got;
        // The callback writes to a local of this iteration, so the frame that delivers the answer
        // has to be stepped before the iteration ends.
        sink.CheckDependencies([&](qe::DependencyStatus s) { got = s; });
        // The answer must not arrive inside the call itself, only with the frame stepped next.
        EXPECT_FALSE(got) << services;
        qe::World::Get().Step(1.0f / 60.0f);
        EXPECT_EQ(got, expected) << services;
    }
    // The text "no" is not a boolean: the check falls back to available, and the bad key is named
    // in an error.
    EXPECT_TRUE(LoggedError("analytics_dependency_ok"));
}

TEST_F(AnalyticsTest, WithoutDataFolderNothingIsWrittenAndNothingBreaks) {
    qe::ServicesConfig::SetDataDir("");
    // An upload URL is given, yet no uploader is made, since there is no folder to hold its
    // outbox.
    FileAnalyticsSink sink("http://127.0.0.1:9/", kQuickRetry);
    sink.LogEvent("open_app");
    EXPECT_TRUE(LoggedError("no data folder"));
    EXPECT_EQ(sink.journal().uploader(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(AnalyticsTest, UploadSurvivesFailingCollectorAndDeliversEachEventOnce) {
    // The first three posts are refused, so delivery depends on the uploader trying again.
    StartCollector({{"fail_first", 3}, {"status", 200}, {"body", "{}"}});
    std::vector<std::string> logged;
    {
        FileAnalyticsSink sink(server_->Url("/collect"), kQuickRetry);
        for (int i = 0; i < 10; ++i) sink.LogEvent("Replay", {{"level", i}, {"popup", "Popup_Win"}});
        ASSERT_NE(sink.journal().uploader(), nullptr);
        // Waits while the sink is still alive, as the uploader belongs to its journal.
        EXPECT_TRUE(sink.journal().uploader()->WaitUntilSent(20));
    }
    for (const auto& l : ReadLines(dir_ / FileAnalyticsSink::kFileName)) logged.push_back(l["id"]);

    auto ids = AcknowledgedIds(logged.size());
    // The local log serves as the reference: equal lists mean no event was lost, repeated or
    // reordered by the retries.
    EXPECT_EQ(ids, logged) << "every event exactly once, in order";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 10u);
    auto requests = server_->Requests();
    EXPECT_GE(requests.size(), 3u + 3u) << "three refusals, then at least three batches of four";
    // Frames are run while waiting, as the line may not have reached the log yet.
    EXPECT_TRUE(PumpFramesUntil([] { return LoggedError("analytics upload"); }, 2)) << "an outage leaves a log line";
    EXPECT_EQ(json::parse(requests.back()["body"].get<std::string>())[0]["params"][1]["value"], "Popup_Win");
}

// A child process logs events and is then killed, so no destructor or exit handler gets to save
// anything. What the parent can send afterwards is what the outbox already held on disk.
TEST_F(AnalyticsTest, EventsOfAKilledRunAreSentByTheNextRun) {
    StartCollector({{"status", 200}, {"body", "{}"}});
    // The child uses this pipe to tell the parent that its events are logged.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::DeadPort()) + "/";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The killed run: events pile up in the outbox while the collector is unreachable.
        close(ready[0]);
        FileAnalyticsSink sink(deadUrl, kQuickRetry);
        for (int i = 0; i < 7; ++i) sink.LogEvent("Skip", {{"level", i}});
        // The byte is written only after all seven LogEvent calls have returned, so the kill can't
        // come too early.
        char c = 'k';
        // _exit leaves at once, without running the test program's own exit handlers in the forked
        // copy.
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early closes the pipe, and the poll
    // returns instead of waiting the full ten seconds.
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    bool childReady = poll(&p, 1, 10'000) == 1;
    // The child is killed and reaped before the assertion, so a failed wait leaves no process
    // behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    ASSERT_TRUE(childReady);

    auto lines = ReadLines(dir_ / FileAnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 7u);
    std::vector<std::string> logged;
    for (const auto& l : lines) logged.push_back(l["id"]);

    // An uploader opened on the same outbox with a working URL takes the part of the next run. No
    // new event is needed to set off the sending.
    qe::EventUploader next((dir_ / FileAnalyticsSink::kOutboxName).string(), server_->Url("/collect"), kQuickRetry);
    EXPECT_TRUE(next.WaitUntilSent(20));
    EXPECT_EQ(next.Outstanding(), 0);
    EXPECT_EQ(AcknowledgedIds(logged.size()), logged);
}

// With the collector down for good, the outbox and the local log stay within
// their bounds: the oldest events go first and a later event says how many.
TEST_F(AnalyticsTest, DiskUseIsBoundedWhileTheCollectorIsDown) {
    // Each case makes one limit tight and leaves the other two too large to matter, so the effect
    // seen belongs to that limit.
    struct Case {
        const char* what;
        int64_t maxEvents, maxBytes, maxLog;
    };
    const Case cases[] = {
        {"by count", 10, int64_t(1) << 30, int64_t(1) << 30},
        {"by size", 1000000, 2000, int64_t(1) << 30},
        {"log rotated", 1000000, int64_t(1) << 30, 1500},
    };
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::DeadPort()) + "/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears files of the previous case, whose outbox and log would otherwise be added to the
        // counts.
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
        qe::UploadPolicy policy = kQuickRetry;
        policy.maxOutboxEvents = c.maxEvents;
        policy.maxOutboxBytes = c.maxBytes;
        policy.maxLogBytes = c.maxLog;
        std::vector<std::string> sent;
        int64_t outstanding = 0;
        {
            FileAnalyticsSink sink(deadUrl, policy);
            // The padding alone makes 25 events over 2500 bytes, more than the 2000 byte outbox
            // limit and the 1500 byte log limit.
            for (int i = 0; i < 25; ++i) sink.LogEvent("Skip", {{"level", i}, {"pad", std::string(100, 'p')}});
            ASSERT_NE(sink.journal().uploader(), nullptr);
            // Stopped first, so the number read next is final and can be compared with the rows in
            // the database.
            sink.journal().uploader()->Stop();
            outstanding = sink.journal().uploader()->Outstanding();
        }
        auto lines = ReadLines(dir_ / FileAnalyticsSink::kFileName);
        const auto older = dir_ / (std::string(FileAnalyticsSink::kFileName) + ".1");
        // The rotated file holds the earlier events, so its lines go in front to keep the list in
        // order of logging.
        if (std::filesystem::exists(older)) {
            auto first = ReadLines(older);
            lines.insert(lines.begin(), first.begin(), first.end());
        }
        // Sums what events report as dropped before them; an event without the field counts as
        // zero.
        int64_t told = 0;
        for (const auto& l : lines) told += l.value("dropped_events", int64_t(0));
        // The newest events are the ones kept.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / FileAnalyticsSink::kOutboxName).string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT payload FROM outbox ORDER BY seq", -1, &st, nullptr), SQLITE_OK);
        std::vector<std::string> kept;
        int64_t bytes = 0;
        // Reads the payloads in sequence order straight from the database, adding up their sizes
        // for the byte limit.
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string payload(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            bytes += int64_t(payload.size());
            kept.push_back(json::parse(payload)["id"]);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        ASSERT_EQ(int64_t(kept.size()), outstanding);
        EXPECT_LE(outstanding, c.maxEvents);
        EXPECT_LE(bytes, c.maxBytes);
        // Only the rotation case has so small a log limit. Each file may pass it by up to 400
        // bytes here, which leaves room for a line that crosses the limit.
        if (c.maxLog < 10000) {
            EXPECT_TRUE(std::filesystem::exists(older));
            EXPECT_LE(std::filesystem::file_size(dir_ / FileAnalyticsSink::kFileName), size_t(c.maxLog) + 400);
            EXPECT_LE(std::filesystem::file_size(older), size_t(c.maxLog) + 400);
            // Levels run from 0 to 24, so 24 marks the last event logged.
            EXPECT_EQ(lines.back()["params"][0]["value"], 24) << "the newest event is in the current file";
        } else {
            ASSERT_EQ(lines.size(), 25u);
            EXPECT_LT(outstanding, 25);
            for (size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(kept[i], lines[lines.size() - kept.size() + i]["id"]) << "oldest dropped first";
            // Every drop but those of the last event is told by a later one.
            EXPECT_GT(told, 0);
            // With 10 kept, 15 were dropped, so the events may report 13 to 15. The last drops can
            // lack a later event to report them.
            EXPECT_LE(told, 25 - outstanding);
            EXPECT_GE(told, 25 - outstanding - 2);
        }
    }
}

TEST_F(AnalyticsTest, UnreadableOutboxIsSetAsideAndUploadGoesOn) {
    // 4096 letters are no SQLite database, so opening the outbox has to fail.
    std::ofstream(dir_ / FileAnalyticsSink::kOutboxName) << std::string(4096, 'x');
    StartCollector({{"status", 200}, {"body", "{}"}});
    FileAnalyticsSink sink(server_->Url("/collect"), kQuickRetry);
    ASSERT_NE(sink.journal().uploader(), nullptr);
    // The error is there as soon as the sink is built. The bad file is renamed rather than
    // deleted, and a new outbox takes its place.
    EXPECT_TRUE(LoggedError("setting it aside"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(FileAnalyticsSink::kOutboxName) + ".broken")));
    sink.LogEvent("open_app");
    EXPECT_TRUE(sink.journal().uploader()->WaitUntilSent(20));
    EXPECT_EQ(AcknowledgedIds(1).size(), 1u);
}

TEST_F(AnalyticsTest, StopAbandonsAHangingPostAndKeepsItsEvents) {
    StartCollector({{"status", 200}, {"delay", 30}, {"body", "{}"}});
    auto outbox = (dir_ / "outbox.db").string();
    {
        qe::EventUploader up(outbox, server_->Url("/collect"), kQuickRetry);
        up.Enqueue("e1", R"({"id":"e1"})");
        up.Enqueue("e1", R"({"id":"e1"})");  // the same id is kept once
        // Waits until the post has reached the server, so that Stop meets a request already under
        // way and not an idle uploader.
        ASSERT_TRUE(PumpFramesUntil([&] { return server_->Arrivals() == 1; }));
        // Still outstanding although it was posted: an event counts as sent only once it is
        // acknowledged.
        EXPECT_EQ(up.Outstanding(), 1);
        up.Stop();  // must not wait for the 30 s answer
    }
    // The server now answers at once. The second uploader opens the same file and must find the
    // event the first one gave up on.
    server_->Configure({{"status", 200}, {"body", "{}"}});
    qe::EventUploader again(outbox, server_->Url("/collect"), kQuickRetry);
    EXPECT_TRUE(again.WaitUntilSent(20));
    EXPECT_EQ(AcknowledgedIds(1), std::vector<std::string>{"e1"});
}

}  // namespace
