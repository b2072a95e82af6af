#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/event_uploader.hpp"

namespace qe {

// The common part of the analytics and attribution sinks: stamps an event
// with id, session, sequence number and local time, appends it as one JSON
// line to <data dir>/<fileName> (flushed per line) and, when an upload
// address is set, hands it to an outbox for upload. The file is rotated to
// <fileName>.1 when it outgrows the policy's size; an event stored after the
// outbox dropped old ones carries "dropped_events" with their number.
class EventJournal final {
public:
    EventJournal(const std::string& fileName, const std::string& outboxName, const std::string& uploadUrl,
                 UploadPolicy policy = {});
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // `fields` is an object; the stamp fields are added to it.
    void Append(nlohmann::json fields);

    // One random id per process run; event ids are "<session>-<seq>".
    static const std::string& SessionId();
    const std::string& path() const { return path_; }
    EventUploader* uploader() { return uploader_.get(); }

private:
    void RotateIfFull();

    std::string path_;
    std::FILE* file_ = nullptr;
    int64_t maxLogBytes_ = 0;
    int64_t pendingDropped_ = 0;  // dropped from the outbox, not yet told in an event
    bool reportedWriteError_ = false;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace qe
