#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qe {

struct ResolveResult {
    bool ok = false;
    std::vector<std::string> addresses;  // numeric, in resolver order
    std::string error;
};

// Network reachability and host lookup. Tests and the headless driver force
// the state with SetOverride; then no interface is inspected and, while
// forced off, no lookup or transfer is attempted.
class Network final {
public:
    static bool IsReachable();
    // Blocks the caller for at most timeoutSeconds; the lookup itself runs on
    // a worker thread, which is left to finish on its own after a time-out.
    static ResolveResult ResolveHost(const std::string& host, double timeoutSeconds);

    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();
    // True unless the override says the network is down.
    static bool AllowsTransfers();
};

}  // namespace qe
