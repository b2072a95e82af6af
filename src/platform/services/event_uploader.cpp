/*
 * Stores events in an SQLite outbox on the caller's side and sends them to the collector in
 * batches, oldest first. Enqueue commits a row and then raises wake_, which gets Run on the worker
 * thread, or Pump in a browser build, to read a batch, post it and delete exactly those rows on
 * success. The threads share the database file through separate connections, and the flags wake_
 * and empty_ under mutex_. Stop must come before the main connection is closed, as the destructor
 * does.
 */
#include "platform/services/event_uploader.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/services/http_transfer.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/network.hpp"
#include "platform/web/browser_fetch.hpp"

namespace qe {
namespace {
// AUTOINCREMENT never gives a seq out twice, so deleting a sent batch by its remembered numbers
// cannot hit a newer row, even if Trim removed some of the batch meanwhile. UNIQUE on event_id is
// what makes a repeated insert be ignored.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " event_id TEXT NOT NULL UNIQUE,"
    " payload TEXT NOT NULL)";

// The engine log is not thread-safe: worker messages go through the main thread.
void PostError(std::string text) {
    MainThread::Post([t = std::move(text)] { LogError(t); });
}
void PostLog(std::string text) {
    MainThread::Post([t = std::move(text)] { Log(t); });
}

sqlite3* OpenDb(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // The main and worker connections both write, so either may find the file locked; this
        // makes it wait up to 5 seconds instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        // WAL with NORMAL sync survives an app crash; the outbox need not survive power loss.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                          nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when opening fails. The message belongs to that handle
        // and has to be copied before the close.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

struct Row {
    int64_t seq;
    std::string payload;
};

// Reads up to `limit` of the oldest rows. True with no rows means an empty outbox; false means the
// read failed and `rows` may hold just part of a batch.
bool SelectBatch(sqlite3* db, int limit, std::vector<Row>& rows) {
    rows.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT seq, payload FROM outbox ORDER BY seq LIMIT ?1", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_int(st, 1, limit);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        rows.push_back({sqlite3_column_int64(st, 0), text ? text : ""});
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Removes a sent batch in one transaction, so after a failure all its rows remain to be sent
// again. A seq that is already gone still counts as success.
bool DeleteRows(sqlite3* db, const std::vector<Row>& rows) {
    // IMMEDIATE takes the write lock here, so a busy database shows up before any row is touched.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "DELETE FROM outbox WHERE seq = ?1", -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        sqlite3_bind_int64(st, 1, rows[i].seq);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// The batch a browser fetch is carrying.
struct EventUploader::Flight {
    BrowserFetch::Handle fetch;
    std::vector<Row> rows;
};
#endif

EventUploader::EventUploader(std::string dbPath, std::string url, UploadPolicy policy)
    : dbPath_(std::move(dbPath)), url_(std::move(url)), policy_(policy) {
    // SQLite reads a negative LIMIT as no limit, and 0 would make a full outbox look empty. The
    // first delay must be above zero because zero marks "no failure yet" and would not grow by
    // doubling. The cap is never below the first delay: 5 and 2 become 5 and 5.
    policy_.batchSize = std::max(1, policy_.batchSize);
    policy_.initialBackoffSeconds = std::max(0.001, policy_.initialBackoffSeconds);
    policy_.maxBackoffSeconds = std::max(policy_.initialBackoffSeconds, policy_.maxBackoffSeconds);
    MainThread::Attach();
    HttpTransfer::GlobalInit();
    // Open may rename the database file, so it has to finish before the worker opens its own
    // connection.
    if (!Open()) return;
#ifdef __EMSCRIPTEN__
    SchedulePump();
#else
    worker_ = std::thread([this] { Run(); });
#endif
}

EventUploader::~EventUploader() {
    Stop();
    sqlite3_close(db_);
}

bool EventUploader::Open() {
    std::string error;
    db_ = OpenDb(dbPath_, error);
    if (db_) return true;
    // A broken outbox is set aside (with its journal) rather than blocking every later event.
    LogError("analytics outbox " + dbPath_ + " cannot be used (" + error + "); setting it aside");
    std::rename(dbPath_.c_str(), (dbPath_ + ".broken").c_str());
    // SQLite finds these side files by the database's name, so old ones must not be left beside
    // the new file.
    std::remove((dbPath_ + "-wal").c_str());
    std::remove((dbPath_ + "-shm").c_str());
    db_ = OpenDb(dbPath_, error);
    if (!db_)
        LogError("analytics outbox " + dbPath_ + " cannot be created (" + error +
                 "); events are not uploaded");
    return db_ != nullptr;
}

bool EventUploader::Enqueue(const std::string& eventId, const std::string& payloadJson) {
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO outbox(event_id, payload) VALUES(?1, ?2)", -1,
                                 &st, nullptr) == SQLITE_OK;
    if (ok) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(st, 1, eventId.data(), int(eventId.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, payloadJson.data(), int(payloadJson.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok) {
        LogError("analytics outbox: cannot store event " + eventId + ": " + sqlite3_errmsg(db_));
        return false;
    }
    Trim();
    {
        // The flags change only after the insert, so a worker woken by them finds the row.
        // Clearing empty_ keeps WaitUntilSent from trusting an earlier, empty read.
        std::lock_guard lock(mutex_);
        wake_ = true;
        empty_ = false;
    }
    cv_.notify_all();
#ifdef __EMSCRIPTEN__
    SchedulePump();
#endif
    return true;
}

void EventUploader::Trim() {
    const int64_t before = dropped_;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "DELETE FROM outbox WHERE seq IN (SELECT seq FROM outbox ORDER BY seq DESC "
                           "LIMIT -1 OFFSET ?1)",
                           -1, &st, nullptr) == SQLITE_OK) {
        // The newest rows up to the limit are skipped and the rest deleted: with a limit of 5000
        // and 5001 rows, the oldest one goes. A limit below 1 counts as 1, which spares the row
        // just stored.
        sqlite3_bind_int64(st, 1, std::max<int64_t>(1, policy_.maxOutboxEvents));
        if (sqlite3_step(st) == SQLITE_DONE) dropped_ += sqlite3_changes(db_);
    }
    sqlite3_finalize(st);
    st = nullptr;
    // Newest first, the rows past the byte budget go (the newest one always stays).
    if (sqlite3_prepare_v2(
            db_,
            "DELETE FROM outbox WHERE seq IN (SELECT seq FROM (SELECT seq, SUM(length(payload)) "
            "OVER (ORDER BY seq DESC) AS total FROM outbox) WHERE total > ?1 "
            "AND seq < (SELECT MAX(seq) FROM outbox))",
            -1, &st, nullptr) == SQLITE_OK) {
        // The total runs from the newest row back: sizes 400, 500 and 300 give 400, 900 and 1200,
        // so a budget of 1000 removes just the third.
        sqlite3_bind_int64(st, 1, std::max<int64_t>(1, policy_.maxOutboxBytes));
        if (sqlite3_step(st) == SQLITE_DONE) dropped_ += sqlite3_changes(db_);
    }
    sqlite3_finalize(st);
    if (before == 0 && dropped_ > 0)
        LogError("analytics outbox: full; dropping the oldest events until the collector answers");
}

int64_t EventUploader::TakeDropped() {
    const int64_t n = dropped_;
    dropped_ = 0;
    return n;
}

int64_t EventUploader::Outstanding() {
    if (!db_) return 0;
    sqlite3_stmt* st = nullptr;
    int64_t n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM outbox", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

bool EventUploader::WaitUntilSent(double timeoutSeconds) {
    // Without a running worker nothing would signal the condition, so the current count is the
    // answer.
    if (!worker_.joinable()) return Outstanding() == 0;
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, timeoutSeconds)),
                 [&] { return (empty_ && !wake_) || stop_.load(); });
    lock.unlock();
    return Outstanding() == 0;
}

void EventUploader::Stop() {
    {
        // Setting stop_ under the mutex keeps it from falling between a waiter's check and its
        // sleep. The idle worker waits without a timeout, so a missed signal would hang the join
        // below.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
#ifdef __EMSCRIPTEN__
    if (flight_) flight_->fetch.Cancel();
    flight_.reset();
#endif
}

void EventUploader::Sleep(double seconds, bool wakeable) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::duration<double>(seconds),
                 [&] { return stop_.load() || (wakeable && wake_); });
}

void EventUploader::Run() {
    std::string error;
    sqlite3* db = OpenDb(dbPath_, error);
    if (!db) {
        PostError("analytics upload: cannot open " + dbPath_ + ": " + error);
        return;
    }
    HttpTransfer::Request req;
    req.url = url_;
    req.post = true;
    req.headers = {"Content-Type: application/json"};
    req.timeoutSeconds = policy_.requestTimeoutSeconds;
    req.maxBodyBytes = 64 * 1024;  // the collector's answer is not read

    double backoff = 0;
    bool failing = false;
    std::vector<Row> rows;
    while (!stop_) {
        {
            std::lock_guard lock(mutex_);
            // Cleared before the outbox is read. An event stored after this point sets it again,
            // so the wait in the empty branch returns at once; clearing it after the read could
            // lose that event's signal.
            wake_ = false;
        }
        if (!Network::AllowsTransfers()) {
            // Not wakeable, so a stream of new events cannot turn this wait, or the back-off
            // below, into a busy loop. Stop still ends it early.
            Sleep(0.25, false);
            continue;
        }
        if (!SelectBatch(db, policy_.batchSize, rows)) {
            PostError(std::string("analytics upload: cannot read the outbox: ") + sqlite3_errmsg(db));
            Sleep(policy_.maxBackoffSeconds, false);
            continue;
        }
        if (rows.empty()) {
            std::unique_lock lock(mutex_);
            empty_ = true;
            cv_.notify_all();
            cv_.wait(lock, [&] { return stop_.load() || wake_; });
            continue;
        }
        // Payloads are already JSON text and are joined as they are: {"seq":1} and {"seq":2}
        // become [{"seq":1},{"seq":2}].
        req.postBody = "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i) req.postBody += ',';
            req.postBody += rows[i].payload;
        }
        req.postBody += ']';
        auto res = HttpTransfer::Perform(req, &stop_);
        // Stop cut the transfer short; the rows were not deleted and stay for a later run.
        if (res.cancelled) break;
        if (res.Succeeded()) {
            // If this fails the batch is sent again; the event ids let the collector drop it.
            if (!DeleteRows(db, rows))
                PostError(std::string("analytics upload: cannot clear sent events: ") + sqlite3_errmsg(db));
            backoff = 0;
            if (failing) PostLog("analytics upload: collector reachable again");
            failing = false;
            continue;
        }
        // With the default policy the delays are 0.5, 1, 2, 4, 8, 16 and then 30 seconds, as 32 is
        // over the cap. A success sets the delay back to 0.
        backoff =
            backoff == 0 ? policy_.initialBackoffSeconds : std::min(backoff * 2, policy_.maxBackoffSeconds);
        // One line per outage, not per retry.
        if (!failing) PostError("analytics upload to " + url_ + " failed (" + res.error + "); retrying");
        failing = true;
        Sleep(backoff, false);
    }
    sqlite3_close(db);
}

#ifdef __EMSCRIPTEN__
void EventUploader::SchedulePump() {
    // At most one step is queued at a time, however many events are stored before it runs.
    if (pumpPosted_ || stop_) return;
    pumpPosted_ = true;
    // The queued step may outlive the uploader; the weak pointer tells it so before it touches a
    // member.
    MainThread::Post([this, life = std::weak_ptr<int>(life_)] {
        if (life.expired()) return;
        // Cleared before Pump runs, otherwise Pump could not queue the step that follows it.
        pumpPosted_ = false;
        Pump();
    });
}

// One step of the worker's loop: the same batches, acknowledgements and back-off.
void EventUploader::Pump() {
    if (stop_ || !db_) return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (flight_) {
        // The fetch is still under way: look again in the next step, with no second batch started
        // meanwhile.
        if (!flight_->fetch.Done()) return SchedulePump();
        const HttpTransfer::Response res = flight_->fetch.Take();
        const std::vector<Row> rows = std::move(flight_->rows);
        flight_.reset();
        if (res.Succeeded()) {
            // If this fails the batch is sent again; the event ids let the collector drop it.
            if (!DeleteRows(db_, rows))
                LogError(std::string("analytics upload: cannot clear sent events: ") + sqlite3_errmsg(db_));
            backoff_ = 0;
            if (failing_) Log("analytics upload: collector reachable again");
            failing_ = false;
        } else {
            backoff_ = backoff_ == 0 ? policy_.initialBackoffSeconds
                                     : std::min(backoff_ * 2, policy_.maxBackoffSeconds);
            if (!failing_) LogError("analytics upload to " + url_ + " failed (" + res.error + "); retrying");
            failing_ = true;
            // The loop cannot sleep on the main thread, so the delay becomes a time before which
            // steps do nothing: a first failure at 100 s allows the next post at 100.5 s by
            // default.
            retryAt_ = now + backoff_;
        }
    }
    if (now < retryAt_) return SchedulePump();
    if (!Network::AllowsTransfers()) {
        retryAt_ = now + 0.25;
        return SchedulePump();
    }
    std::vector<Row> rows;
    if (!SelectBatch(db_, policy_.batchSize, rows)) {
        LogError(std::string("analytics upload: cannot read the outbox: ") + sqlite3_errmsg(db_));
        retryAt_ = now + policy_.maxBackoffSeconds;
        return SchedulePump();
    }
    if (rows.empty()) {
        empty_ = true;  // the next Enqueue starts the loop again
        return;
    }
    HttpTransfer::Request req;
    req.url = url_;
    req.post = true;
    req.headers = {"Content-Type: application/json"};
    req.timeoutSeconds = policy_.requestTimeoutSeconds;
    req.maxBodyBytes = 64 * 1024;  // the collector's answer is not read
    req.postBody = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) req.postBody += ',';
        req.postBody += rows[i].payload;
    }
    req.postBody += ']';
    // The rows travel with the fetch, so its success deletes just what was sent and not events
    // stored since.
    flight_ = std::make_shared<Flight>(Flight{BrowserFetch::Start(req), std::move(rows)});
    SchedulePump();
}
#endif

}  // namespace qe
