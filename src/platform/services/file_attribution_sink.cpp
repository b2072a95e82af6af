/*
 * Packs an attribution token and its partner parameters into a JSON object and leaves stamping,
 * logging and upload to an EventJournal with its own log and outbox.
 */
#include "platform/services/file_attribution_sink.hpp"

#include "platform/services/main_thread.hpp"
#include "platform/services/services_config.hpp"

namespace qe {

FileAttributionSink::FileAttributionSink()
    : FileAttributionSink(ServicesConfig::AnalyticsUploadUrl(), UploadPolicy{}) {}

FileAttributionSink::FileAttributionSink(const std::string& uploadUrl, UploadPolicy policy)
    : journal_(kFileName, kOutboxName, uploadUrl, policy) {
    MainThread::Attach();
}

void FileAttributionSink::TrackEvent(std::string_view token, const std::map<std::string, std::string>& partnerParams) {
    nlohmann::json fields;
    fields["token"] = std::string(token);
    // Set up front so that an event without parameters still has "partner" as {}.
    fields["partner"] = nlohmann::json::object();
    for (const auto& [k, v] : partnerParams) fields["partner"][k] = v;
    journal_.Append(std::move(fields));
}

}  // namespace qe
