#pragma once
#include <string>

#include "platform/services/attribution_service.hpp"
#include "platform/services/event_journal.hpp"

namespace qe {

// Desktop stand-in for the attribution SDK: events go to
// <data dir>/attribution.jsonl as {"token", "partner": {name: text}, "id",
// "session", "seq", "time", "epoch"} and, when services.analytics_upload_url
// is set, through <data dir>/attribution_outbox.db to the same collector.
class FileAttributionSink final : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    static constexpr const char* kOutboxName = "attribution_outbox.db";

    FileAttributionSink();
    FileAttributionSink(const std::string& uploadUrl, UploadPolicy policy);

    void TrackEvent(std::string_view token, const std::map<std::string, std::string>& partnerParams = {}) override;

    EventJournal& journal() { return journal_; }

private:
    EventJournal journal_;
};

}  // namespace qe
