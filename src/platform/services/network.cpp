#include "platform/services/network.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page has no interfaces to look at; the browser says whether it is online.
// clang-format off
EM_JS(int, qe_browser_online, (), { return (typeof navigator == "undefined" || navigator.onLine) ? 1 : 0; });
// clang-format on
#endif

namespace qe {
namespace {
// -1 none, 0 down, 1 up; read by upload threads, hence atomic.
std::atomic<int> gOverride{-1};

#ifdef __EMSCRIPTEN__
bool AnyInterfaceUp() {
    return qe_browser_online() != 0;
}
#else
bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

struct Lookup {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    ResolveResult result;
};

ResolveResult Resolve(const std::string& host) {
    ResolveResult r;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (rc != 0) {
        r.error = gai_strerror(rc);
        return r;
    }
    for (addrinfo* a = res; a; a = a->ai_next) {
        char buf[INET6_ADDRSTRLEN] = {};
        const void* src = nullptr;
        if (a->ai_family == AF_INET) src = &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
        else if (a->ai_family == AF_INET6) src = &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
        if (src && inet_ntop(a->ai_family, src, buf, sizeof buf)) r.addresses.emplace_back(buf);
    }
    freeaddrinfo(res);
    r.ok = !r.addresses.empty();
    if (!r.ok) r.error = "no address";
    return r;
}
#endif
}  // namespace

bool Network::IsReachable() {
    int o = gOverride.load();
    if (o >= 0) return o == 1;
    // The hub asks every frame; looking at the interfaces once a second is plenty.
    using Steady = std::chrono::steady_clock;
    static Steady::time_point checkedAt{};
    static bool cached = false;
    auto now = Steady::now();
    if (checkedAt == Steady::time_point{} || now - checkedAt > std::chrono::seconds(1)) {
        cached = AnyInterfaceUp();
        checkedAt = now;
    }
    return cached;
}

ResolveResult Network::ResolveHost(const std::string& host, double timeoutSeconds) {
    if (host.empty()) return {false, {}, "no host name"};
    if (!AllowsTransfers()) return {false, {}, "network is off"};
#ifdef __EMSCRIPTEN__
    // A page cannot look names up (the browser does it for each fetch) and may not block:
    // being online is the answer.
    (void)timeoutSeconds;
    if (!IsReachable()) return {false, {}, "browser is offline"};
    return {true, {host}, {}};
#else
    auto lookup = std::make_shared<Lookup>();
    // getaddrinfo cannot be cancelled: a timed-out lookup finishes in the
    // background and only its shared state outlives this call.
    std::thread([lookup, host] {
        ResolveResult r = Resolve(host);
        std::lock_guard lock(lookup->mutex);
        lookup->result = std::move(r);
        lookup->done = true;
        lookup->cv.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    auto limit = std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0);
    if (!lookup->cv.wait_for(lock, limit, [&] { return lookup->done; })) return {false, {}, "lookup timed out"};
    return lookup->result;
#endif
}

void Network::SetOverride(std::optional<bool> reachable) { gOverride = reachable ? (*reachable ? 1 : 0) : -1; }

std::optional<bool> Network::Override() {
    int o = gOverride.load();
    if (o < 0) return std::nullopt;
    return o == 1;
}

bool Network::AllowsTransfers() { return gOverride.load() != 0; }

}  // namespace qe
