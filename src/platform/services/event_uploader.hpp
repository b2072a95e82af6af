#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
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
    // Bounds on disk while the collector is unreachable: the oldest events
    // go first, and the next event stored says how many went.
    int64_t maxOutboxEvents = 5000;
    int64_t maxOutboxBytes = int64_t(2) << 20;
    // The local log is rotated past this size (one older file is kept).
    int64_t maxLogBytes = int64_t(1) << 20;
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
    // Events dropped to keep the outbox within bounds since the last call.
    int64_t TakeDropped();
    // Blocks until the outbox is empty or the time is up; true when empty.
    bool WaitUntilSent(double timeoutSeconds);
    // Stops the worker, abandoning a transfer in flight (its rows stay queued).
    void Stop();

private:
    bool Open();
    void Run();
    // Waits up to `seconds` for stop (or, when `wakeable`, new events).
    void Sleep(double seconds, bool wakeable);
    // Drops the oldest rows past the policy's bounds.
    void Trim();

    std::string dbPath_;
    std::string url_;
    UploadPolicy policy_;
    sqlite3* db_ = nullptr;  // main-thread connection; the worker opens its own
    int64_t dropped_ = 0;

    std::mutex mutex_;
    std::condition_variable cv_;
    bool wake_ = false;
    bool empty_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    // Browser build: no worker; the send loop takes one step a frame on the main
    // connection while a browser fetch carries the batch.
    struct Flight;
    void SchedulePump();
    void Pump();
    std::shared_ptr<Flight> flight_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    double retryAt_ = 0;
    double backoff_ = 0;
    bool failing_ = false;
    bool pumpPosted_ = false;
};

}  // namespace qe
