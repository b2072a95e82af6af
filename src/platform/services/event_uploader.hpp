#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace qe {

struct UploadPolicy {
    int batchSize = 50;
    double initialBackoffSeconds = 0.5;
    double maxBackoffSeconds = 30;
    double requestTimeoutSeconds = 15;
};

// A persistent outbox of JSON events (SQLite, WAL) drained by a worker thread
// that POSTs them in batches as one JSON array. A row is deleted only after
// the collector answered 2xx, so a crash or a dead network loses nothing;
// each payload carries its own event id so a collector can drop a batch that
// is re-sent after a lost acknowledgement. Failed posts are retried with
// exponential back-off. Rows left by an earlier run are sent first.
class EventUploader final {
public:
    EventUploader(std::string dbPath, std::string url, UploadPolicy policy = {});
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Main thread. Stores the event before returning (a repeated id is kept once).
    bool Enqueue(const std::string& eventId, const std::string& payloadJson);
    // Rows still waiting for an acknowledgement.
    int64_t Outstanding();
    // Blocks until the outbox is empty or the time is up; true when empty.
    bool WaitUntilSent(double timeoutSeconds);
    // Stops the worker, abandoning a transfer in flight (its rows stay queued).
    void Stop();

private:
    bool Open();
    void Run();
    // Waits up to `seconds` for stop (or, when `wakeable`, new events).
    void Sleep(double seconds, bool wakeable);

    std::string dbPath_;
    std::string url_;
    UploadPolicy policy_;
    sqlite3* db_ = nullptr;  // main-thread connection; the worker opens its own

    std::mutex mutex_;
    std::condition_variable cv_;
    bool wake_ = false;
    bool empty_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace qe
