#pragma once
#include <atomic>
#include <memory>
#include <thread>

#include "platform/services/http_transfer.hpp"
#include "platform/services/remote_config_service.hpp"

namespace qe {

// Desktop stand-in for the remote configuration SDK: fetches
// services.remote_config_url (http, https or file://) on a worker thread,
// bounded by services.remote_config_timeout_seconds. The answer is one JSON
// object; strings are kept, numbers and booleans become their text, nested
// objects and arrays their JSON text. Anything else fails the fetch with a
// log line and leaves earlier values alone.
class HttpRemoteConfig final : public RemoteConfigService {
public:
    static constexpr size_t kMaxBodyBytes = 1 << 20;

    HttpRemoteConfig();
    ~HttpRemoteConfig() override;
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchStatus)> done) override;
    FetchStatus LastFetchStatus() const override { return status_; }
    bool Activate() override;
    std::string GetString(const std::string& key) const override;
    int64_t GetInt(const std::string& key) const override;
    std::optional<int64_t> TryGetInt(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    // The body rules above; false with `error` set when the body is refused.
    static bool ParseValues(const std::string& body, std::map<std::string, std::string>& out, std::string& error);

private:
    struct Outcome {
        bool ok = false;
        std::string error;
        std::map<std::string, std::string> values;
    };
    void Finish(FetchStatus status, std::optional<std::map<std::string, std::string>> values);
    // Main thread: the transfer's answer becomes the fetch's outcome.
    void Settle(const HttpTransfer::Response& res);

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;  // waiting for Activate
    FetchStatus status_;
    std::optional<int64_t> lastSuccess_;
    int64_t pendingStartedAt_ = 0;
    std::string pendingUrl_;
    std::vector<std::function<void(FetchStatus)>> waiters_;

    // Continuations posted to the main thread check this before touching us.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    // Browser build: the per-frame look at the fetch in flight, owned here so it ends with us.
    std::shared_ptr<std::function<void()>> pendingPoll_;
};

}  // namespace qe
