#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qe {

struct FetchStatus {
    enum class Kind { NoFetchYet, Pending, Success, Throttled, Failure };
    Kind kind = Kind::NoFetchYet;
    int64_t throttledUntil = 0;  // Clock epoch seconds, for Throttled
    std::string reason;          // for Failure
};

// What the game needs of a remote configuration SDK. Values are text; the
// fetched set becomes current only on Activate().
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // `done` runs on the main thread, never inside the call. A fetch within
    // `cacheExpirationSeconds` of the last successful one is answered
    // Throttled without touching the network.
    virtual void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchStatus)> done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    // Makes the last fetched values current; true when that changed anything.
    virtual bool Activate() = 0;
    // From activated values, else defaults, else "" / 0.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual int64_t GetInt(const std::string& key) const = 0;
    // nullopt when the value is not a whole number (GetInt then gives 0).
    virtual std::optional<int64_t> TryGetInt(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace qe
