/*
 * Fetches a JSON object of settings and serves them as text, with defaults behind them. FetchAsync
 * starts a transfer or turns the call away, and Finish records the outcome and calls the waiting
 * callbacks. Fetched values stay aside in fetched_ until Activate moves them to active_, so the
 * getters do not change in the middle of a session by themselves. Tasks posted to the main thread
 * hold a weak pointer to life_ and do nothing once the object is gone.
 */
#include "platform/services/http_remote_config.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/services/http_transfer.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/network.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"
#include "platform/web/browser_fetch.hpp"

namespace qe {
namespace {
bool IsFileUrl(const std::string& url) { return url.rfind("file://", 0) == 0; }
}  // namespace

HttpRemoteConfig::HttpRemoteConfig() {
    MainThread::Attach();
    HttpTransfer::GlobalInit();
}

HttpRemoteConfig::~HttpRemoteConfig() {
    // Makes a transfer in progress give up, so the join does not wait for its timeout. A cancelled
    // transfer calls no callbacks.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void HttpRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

bool HttpRemoteConfig::ParseValues(const std::string& body, std::map<std::string, std::string>& out,
                                   std::string& error) {
    nlohmann::json j;
    if (!JsonReader::Parse(body, "answer", j, &error)) return false;
    if (!j.is_object()) {
        error = "answer must be a JSON object of keys";
        return false;
    }
    // Values gather in a local map, so `out` is untouched when parsing fails.
    std::map<std::string, std::string> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // Strings are taken without quotes, booleans become true or false, null becomes empty
        // text, and the rest keeps its JSON form: 5 gives "5" and [1,2] gives "[1,2]".
        std::string text;
        if (v.is_string()) text = v.get<std::string>();
        else if (v.is_boolean()) text = v.get<bool>() ? "true" : "false";
        else if (v.is_null()) text.clear();
        else text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        values[it.key()] = std::move(text);
    }
    out = std::move(values);
    return true;
}

void HttpRemoteConfig::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchStatus)> done) {
    MainThread::Attach();
    if (status_.kind == FetchStatus::Kind::Pending) {
        // One transfer at a time; a second caller shares its outcome.
        waiters_.push_back(std::move(done));
        return;
    }
    const int64_t now = Clock::NowEpoch();
    const int64_t expiration = std::max<int64_t>(0, cacheExpirationSeconds);
    std::weak_ptr<int> life = life_;
    // A success at 1000 with an expiration of 3600 throttles calls until 4600; at 4600 a new fetch
    // starts. An expiration of 0 or less never throttles on an unchanged or advancing clock.
    if (lastSuccess_ && now < *lastSuccess_ + expiration) {
        FetchStatus s;
        s.kind = FetchStatus::Kind::Throttled;
        s.throttledUntil = *lastSuccess_ + expiration;
        status_ = s;
        MainThread::Post([life, s, done = std::move(done)] {
            if (!life.expired() && done) done(s);
        });
        return;
    }
    waiters_.clear();
    waiters_.push_back(std::move(done));

    const std::string url = ServicesConfig::RemoteConfigUrl();
    std::string refusal;
    if (url.empty()) refusal = "no remote configuration address set (services.remote_config_url)";
    else if (!IsFileUrl(url) && !Network::AllowsTransfers()) refusal = "network is off";
    // Pending is set even for a refused fetch, whose failure is posted. Calls made before that
    // task runs join the waiters and get the same answer.
    status_ = {FetchStatus::Kind::Pending, 0, {}};
    pendingStartedAt_ = now;
    pendingUrl_ = url;
    if (!refusal.empty()) {
        MainThread::Post([this, life, refusal] {
            if (!life.expired()) Finish({FetchStatus::Kind::Failure, 0, refusal}, std::nullopt);
        });
        return;
    }

    HttpTransfer::Request req;
    req.url = url;
    req.timeoutSeconds = ServicesConfig::RemoteConfigTimeoutSeconds();
    req.maxBodyBytes = kMaxBodyBytes;
    req.protocols = "http,https,file";
    req.headers = {"Accept: application/json"};
#ifdef __EMSCRIPTEN__
    // No threads in a page: the browser fetches, and each frame looks whether it has answered.
    if (IsFileUrl(url)) {
        HttpTransfer::Response res;
        std::ifstream in(url.substr(7), std::ios::binary);
        std::ostringstream body;
        if (in && body << in.rdbuf() && body.str().size() <= kMaxBodyBytes) {
            res.completed = true;
            res.body = body.str();
        } else {
            res.error = in ? "answer larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                           : "cannot read the file";
        }
        MainThread::Post([this, life, res] {
            if (!life.expired()) Settle(res);
        });
        return;
    }
    auto fetch = std::make_shared<BrowserFetch::Handle>(BrowserFetch::Start(req));
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, life, fetch, weakPoll = std::weak_ptr<std::function<void()>>(poll)] {
        if (life.expired()) return fetch->Cancel();
        auto self = weakPoll.lock();
        if (!fetch->Done()) {
            if (self) MainThread::Post([self] { (*self)(); });
            return;
        }
        pendingPoll_.reset();
        Settle(fetch->Take());
    };
    pendingPoll_ = poll;
    MainThread::Post([poll] { (*poll)(); });
#else
    // The previous worker has posted its result already; joining it is immediate.
    if (worker_.joinable()) worker_.join();
    // The transfer and the parsing run off the main thread; the outcome is posted back, so Finish
    // and the callbacks run on the main thread.
    worker_ = std::thread([this, req, life] {
        auto res = HttpTransfer::Perform(req, &cancel_);
        if (res.cancelled) return;
        Outcome o;
        if (!res.Succeeded()) o.error = res.error;
        else o.ok = ParseValues(res.body, o.values, o.error);
        MainThread::Post([this, life, o = std::move(o)]() mutable {
            if (life.expired()) return;
            if (o.ok) Finish({FetchStatus::Kind::Success, 0, {}}, std::move(o.values));
            else Finish({FetchStatus::Kind::Failure, 0, o.error}, std::nullopt);
        });
    });
#endif
}

void HttpRemoteConfig::Settle(const HttpTransfer::Response& res) {
    Outcome o;
    if (!res.Succeeded())
        o.error = res.error;
    else
        o.ok = ParseValues(res.body, o.values, o.error);
    if (o.ok)
        Finish({FetchStatus::Kind::Success, 0, {}}, std::move(o.values));
    else
        Finish({FetchStatus::Kind::Failure, 0, o.error}, std::nullopt);
}

void HttpRemoteConfig::Finish(FetchStatus status, std::optional<std::map<std::string, std::string>> values) {
    // No address is how the game ships (built-in values), not a fault.
    if (status.kind == FetchStatus::Kind::Failure && pendingUrl_.empty())
        Log("remote config: " + status.reason + "; the built-in values hold");
    else if (status.kind == FetchStatus::Kind::Failure)
        LogError("remote config: fetch of " + pendingUrl_ + " failed: " + status.reason);
    // A failure leaves earlier fetched values and lastSuccess_ alone, so it does not throttle the
    // next attempt.
    if (values) {
        fetched_ = std::move(values);
        // The cache age counts from the start of the fetch, not from the arrival of its answer.
        lastSuccess_ = pendingStartedAt_;
    }
    status_ = status;
    // The list is emptied and status_ settled before any callback runs, so a callback may call
    // FetchAsync again without disturbing this loop.
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& w : waiters)
        if (w) w(status);
}

bool HttpRemoteConfig::Activate() {
    if (!fetched_) return false;
    // Compared before the move empties fetched_. The new set replaces the old one whole, so a key
    // absent from it falls back to its default. A second call without a new fetch returns false.
    bool changed = *fetched_ != active_;
    active_ = std::move(*fetched_);
    fetched_.reset();
    return changed;
}

std::string HttpRemoteConfig::GetString(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

std::optional<int64_t> HttpRemoteConfig::TryGetInt(const std::string& key) const {
    const std::string text = GetString(key);
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be one number in range: "12" gives 12, while "12.5", " 12", "12a" and an
    // empty or missing value give nothing.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

int64_t HttpRemoteConfig::GetInt(const std::string& key) const { return TryGetInt(key).value_or(0); }

std::vector<std::string> HttpRemoteConfig::Keys() const {
    // The map merges keys found in both sets and leaves the result sorted.
    std::map<std::string, bool> all;
    for (const auto& [k, v] : defaults_) all[k] = true;
    for (const auto& [k, v] : active_) all[k] = true;
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k);
    return out;
}

}  // namespace qe
