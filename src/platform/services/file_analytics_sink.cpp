/*
 * Turns analytics events into JSON objects and passes them to an EventJournal, which stamps, logs
 * and uploads them. The dependency check reads a setting and answers through the main-thread
 * queue.
 */
#include "platform/services/file_analytics_sink.hpp"

#include "platform/services/main_thread.hpp"
#include "platform/services/services_config.hpp"

namespace qe {

FileAnalyticsSink::FileAnalyticsSink() : FileAnalyticsSink(ServicesConfig::AnalyticsUploadUrl(), UploadPolicy{}) {}

FileAnalyticsSink::FileAnalyticsSink(const std::string& uploadUrl, UploadPolicy policy)
    : journal_(kFileName, kOutboxName, uploadUrl, policy) {
    MainThread::Attach();
}

void FileAnalyticsSink::CheckDependencies(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    // The status is read now and carried in the task, which does not refer to the sink and so may
    // run after it is gone.
    auto status = ServicesConfig::AnalyticsDependencyOk() ? DependencyStatus::Available : DependencyStatus::Unavailable;
    // Like a real SDK, the answer never arrives inside the call.
    MainThread::Post([done = std::move(done), status] { done(status); });
}

void FileAnalyticsSink::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    // An array keeps the parameters' order and any repeated names. The type tag keeps int 3 apart
    // from double 3.0: {"name":"level","type":"int","value":3}.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : params) {
        nlohmann::json e;
        e["name"] = p.name;
        if (auto* s = std::get_if<std::string>(&p.value)) {
            e["type"] = "string";
            e["value"] = *s;
        } else if (auto* i = std::get_if<int64_t>(&p.value)) {
            e["type"] = "int";
            e["value"] = *i;
        } else {
            e["type"] = "double";
            e["value"] = std::get<double>(p.value);
        }
        list.push_back(std::move(e));
    }
    nlohmann::json fields;
    fields["event"] = std::string(name);
    fields["params"] = std::move(list);
    journal_.Append(std::move(fields));
}

}  // namespace qe
