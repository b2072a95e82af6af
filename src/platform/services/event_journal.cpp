/*
 * Turns each event into one stamped JSON line that goes to a local log and, where an uploader
 * exists, to its outbox under the same id. The two paths fail independently, so an event may reach
 * just one of them. Drops reported by the outbox are carried in pendingDropped_ until an event
 * telling of them has been stored.
 */
#include "platform/services/event_journal.hpp"

#include <atomic>
#include <chrono>
#include <random>

#include "platform/core/log.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"

namespace qe {
namespace {
// Shared by every journal so ids stay unique within a session across sinks.
std::atomic<int64_t> gSequence{0};
}  // namespace

const std::string& EventJournal::SessionId() {
    static const std::string id = [] {
        std::random_device rd;
        std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd() ^
                            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        char buf[17];
        // Sixteen hex digits and the terminator fill the 17 bytes; zero padding gives every id the
        // same length.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
        return std::string(buf);
    }();
    return id;
}

EventJournal::EventJournal(const std::string& fileName, const std::string& outboxName,
                           const std::string& uploadUrl, UploadPolicy policy) {
    if (ServicesConfig::DataDir().empty()) {
        LogError("services: no data folder set; " + fileName + " is not written and nothing is uploaded");
        return;
    }
    path_ = ServicesConfig::DataPath(fileName);
    maxLogBytes_ = policy.maxLogBytes;
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) LogError("services: cannot open " + path_ + " for writing; events are not kept there");
    if (!uploadUrl.empty()) {
        uploader_ = std::make_unique<EventUploader>(ServicesConfig::DataPath(outboxName), uploadUrl, policy);
        if (!uploader_->IsOpen()) uploader_.reset();
    }
}

EventJournal::~EventJournal() {
    uploader_.reset();
    if (file_) std::fclose(file_);
}

void EventJournal::Append(nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    int64_t seq = ++gSequence;
    std::string id = SessionId() + "-" + std::to_string(seq);
    // The stamps are set after the caller's fields, so they replace any of the same name.
    fields["id"] = id;
    fields["session"] = SessionId();
    fields["seq"] = seq;
    fields["time"] = Clock::Format(Clock::Now());
    fields["epoch"] = Clock::NowEpoch();
    if (pendingDropped_ > 0) fields["dropped_events"] = pendingDropped_;
    // Names come from game code and settings: never let bad UTF-8 throw.
    std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (file_) {
        RotateIfFull();
        bool ok =
            std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
        if (!ok && !reportedWriteError_) {
            LogError("services: writing " + path_ + " failed");
            reportedWriteError_ = true;
        }
    }
    if (uploader_) {
        // The reset comes before the new count is added: if storing event 10 drops 3, event 11
        // carries 3, and storing it leaves just the drops it caused itself. A failed store keeps
        // the old count.
        if (uploader_->Enqueue(id, line)) pendingDropped_ = 0;
        pendingDropped_ += uploader_->TakeDropped();
    }
}

void EventJournal::RotateIfFull() {
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    // The check runs before the write, so a file may pass the limit by its last line. A limit of
    // zero or less turns rotation off.
    if (maxLogBytes_ <= 0 || size < 0 || size < maxLogBytes_) return;
    std::fclose(file_);
    const std::string older = path_ + ".1";
    std::remove(older.c_str());
    if (std::rename(path_.c_str(), older.c_str()) != 0) LogError("services: cannot rotate " + path_);
    // After a failed rename, append mode carries on in the same file instead of emptying it.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) LogError("services: cannot open " + path_ + " for writing; events are not kept there");
}

}  // namespace qe
