#pragma once
#include <string>

#include "platform/services/analytics_service.hpp"
#include "platform/services/event_journal.hpp"

namespace qe {

// Desktop stand-in for the analytics SDK: events go to
// <data dir>/analytics.jsonl and, when services.analytics_upload_url is set,
// through the outbox <data dir>/analytics_outbox.db to that collector.
// Each line: {"event", "params": [{"name", "type": "string"|"int"|"double",
// "value"}...], "id", "session", "seq", "time", "epoch"}.
class FileAnalyticsSink final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOutboxName = "analytics_outbox.db";

    FileAnalyticsSink();
    // Explicit collector and retry policy (tests, tools).
    FileAnalyticsSink(const std::string& uploadUrl, UploadPolicy policy);

    // Available unless services.analytics_dependency_ok is false.
    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {}) override;

    EventJournal& journal() { return journal_; }

private:
    EventJournal journal_;
};

}  // namespace qe
