/*
 * Runs one HTTP or file transfer to its end on the calling thread and reports the outcome as a
 * Response instead of throwing. Perform sets up a libcurl easy handle, drives it through a multi
 * handle in short steps so that the cancel flag is noticed, and lets Write collect the body up to
 * the size limit. The result is then sorted into cancelled, failed, too large or completed, and
 * the handles are released in a fixed order. In a browser build Perform refuses at once, since a
 * page may not block.
 */
#include "platform/services/http_transfer.hpp"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cmath>
#include <mutex>

namespace qe {
#ifdef __EMSCRIPTEN__
// A page may not block on a socket: its transfers go through BrowserFetch.
void HttpTransfer::GlobalInit() {}

HttpTransfer::Response HttpTransfer::Perform(const Request&, const std::atomic<bool>*) {
    Response res;
    res.error = "blocking transfers are not available in a browser";
    return res;
}
#else
namespace {
struct Sink {
    std::string* body;
    size_t limit;
    bool tooLarge = false;
};

// Takes a chunk whole or not at all: with a limit of 10 and 8 bytes held, 2 more fit exactly,
// while 3 would make 11 and end the transfer. The flag lets Perform tell this abort from other
// write errors.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes libcurl abort with a write error
    }
    sink->body->append(data, n);
    return n;
}

// Zero, negative and NaN become 1 ms, because libcurl reads a timeout of 0 as no limit. 2.5 gives
// 2500, and anything above an hour is cut to 3600000.
long Millis(double seconds) {
    if (!(seconds > 0)) return 1;
    return long(std::min(seconds, 3600.0) * 1000.0 + 0.5);
}
}  // namespace

void HttpTransfer::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpTransfer::Response HttpTransfer::Perform(const Request& req, const std::atomic<bool>* cancel) {
    GlobalInit();
    Response res;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        res.error = "cannot start a transfer";
        return res;
    }
    Sink sink{&res.body, req.maxBodyBytes};
    curl_slist* headers = nullptr;
    for (const auto& h : req.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, req.protocols.c_str());
    // A redirect may never lead to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which would not suit worker threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(req.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(req.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(req.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (req.post || !req.postBody.empty()) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the data, so the request must outlive the
        // transfer. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.postBody.size()));
    }
    curl_multi_add_handle(multi, easy);

    // The multi interface lets us look at `cancel` between short polls.
    int running = 1;
    CURLMcode mc = CURLM_OK;
    while (running > 0 && mc == CURLM_OK) {
        if (cancel && cancel->load()) {
            res.cancelled = true;
            break;
        }
        mc = curl_multi_perform(multi, &running);
        if (running > 0 && mc == CURLM_OK) mc = curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }

    CURLcode code = CURLE_OK;
    bool finished = false;
    int queued = 0;
    // The loop above only tells that the transfer ended; how it ended arrives as a message in this
    // queue.
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
            code = msg->data.result;
            finished = true;
        }
    }
    // Order matters: a cancelled transfer has no final message, and a body refused by Write would
    // otherwise be reported as a plain write error.
    if (res.cancelled) {
        res.error = "cancelled";
    } else if (mc != CURLM_OK) {
        res.error = curl_multi_strerror(mc);
    } else if (!finished) {
        res.error = "transfer did not finish";
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        res.tooLarge = true;
        res.error = "answer larger than " + std::to_string(req.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        res.error = curl_easy_strerror(code);
    } else {
        // A 404 also counts as completed: it keeps its body and gets the error "status 404".
        res.completed = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &res.status);
        if (!res.Succeeded()) res.error = "status " + std::to_string(res.status);
    }
    if (!res.completed || res.tooLarge) res.body.clear();

    // The easy handle must leave the multi handle before either is cleaned up, and the header list
    // is freed last because the easy handle points to it.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return res;
}

#endif

}  // namespace qe
