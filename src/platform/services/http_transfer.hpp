#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace qe {

// One blocking libcurl transfer for the service worker threads: bounded in
// time and in body size, and abandoned within a few milliseconds once
// `cancel` turns true, so shutdown never waits for a slow peer.
class HttpTransfer final {
public:
    struct Request {
        std::string url;
        std::string postBody;  // POST when non-empty or `post` is set
        bool post = false;
        std::vector<std::string> headers;
        double timeoutSeconds = 10;
        size_t maxBodyBytes = 1 << 20;
        std::string protocols = "http,https";  // libcurl protocol list
    };
    struct Response {
        bool completed = false;  // the transfer ran to its end (any status)
        long status = 0;         // HTTP status; 0 for file://
        std::string body;
        std::string error;  // why it did not complete, for the log
        bool tooLarge = false;
        bool cancelled = false;
        bool Succeeded() const { return completed && (status == 0 || (status >= 200 && status < 300)); }
    };

    // Call once on the main thread before worker threads start transfers.
    static void GlobalInit();
    static Response Perform(const Request& request, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace qe
