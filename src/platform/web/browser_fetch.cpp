/*
 * Runs one HTTP request through Emscripten's fetch and turns its outcome into an
 * HttpTransfer::Response. Start creates a State shared by the returned Handle and the pending
 * request; Finished fills in the response and sets done, after which the caller can Take it. A
 * refused address comes back as a Handle that is already done, so callers handle it by the same
 * polling.
 */
#include "platform/web/browser_fetch.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#endif

namespace qe {

struct BrowserFetch::State {
    bool done = false;
    bool cancelled = false;
    size_t maxBodyBytes = 0;
    HttpTransfer::Response response;
    // Kept alive until the browser is finished with them.
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
};

bool BrowserFetch::Handle::Done() const {
    return state_ && state_->done;
}

// The response is moved out while done stays true, so only the first call gets the real answer.
HttpTransfer::Response BrowserFetch::Handle::Take() {
    if (!Done()) {
        HttpTransfer::Response r;
        r.error = "transfer did not finish";
        return r;
    }
    return std::move(state_->response);
}

// Done still turns true only when the browser reports back; a cancel after that changes nothing.
void BrowserFetch::Handle::Cancel() {
    if (state_) state_->cancelled = true;
}

#ifdef __EMSCRIPTEN__
namespace {
// The browser's callbacks run on the page's only thread, between frames.
void Finished(emscripten_fetch_t* f, bool ok) {
    auto* holder = static_cast<std::shared_ptr<BrowserFetch::State>*>(f->userData);
    BrowserFetch::State& s = **holder;
    HttpTransfer::Response& r = s.response;
    if (s.cancelled) {
        r.cancelled = true;
        r.error = "cancelled";
    } else if (f->status == 0) {
        r.error = ok ? "no answer" : "network error or time-out";
    } else if (f->numBytes > s.maxBodyBytes) {
        r.tooLarge = true;
        r.error = "answer larger than " + std::to_string(s.maxBodyBytes) + " bytes";
    } else {
        // Set for error statuses too: a 404 counts as completed but leaves the body empty and the
        // error "status 404".
        r.completed = true;
        r.status = long(f->status);
        if (r.Succeeded())
            r.body.assign(f->data, size_t(f->numBytes));
        else
            r.error = "status " + std::to_string(r.status);
    }
    s.done = true;
    // This may free the State, so s and r must not be used below it. The body was copied above
    // because the close releases the fetch's data.
    delete holder;
    emscripten_fetch_close(f);
}
void OnSuccess(emscripten_fetch_t* f) {
    Finished(f, true);
}
void OnError(emscripten_fetch_t* f) {
    Finished(f, false);
}
}  // namespace

BrowserFetch::Handle BrowserFetch::Start(const HttpTransfer::Request& req) {
    auto state = std::make_shared<State>();
    state->maxBodyBytes = req.maxBodyBytes;
    if (req.url.rfind("http://", 0) != 0 && req.url.rfind("https://", 0) != 0) {
        state->response.error = "only http and https addresses can be fetched";
        state->done = true;
        return Handle(state);
    }
    state->body = req.postBody;
    for (const std::string& h : req.headers) {
        const size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::string value = h.substr(colon + 1);
        // "Accept:  text/html" yields "text/html"; a value of spaces only finds no match and is
        // erased whole.
        value.erase(0, value.find_first_not_of(' '));
        state->headerText.push_back(h.substr(0, colon));
        state->headerText.push_back(std::move(value));
    }
    // Pointers are taken only after headerText is complete: growing the vector moves its strings,
    // and short ones hold their characters inside the object.
    for (const std::string& t : state->headerText) state->headers.push_back(t.c_str());
    state->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, req.post || !req.postBody.empty() ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.requestHeaders = state->headers.data();
    if (!state->body.empty()) {
        attr.requestData = state->body.data();
        attr.requestDataSize = state->body.size();
    }
    // A limit of zero or less becomes 0.001 s, sent as 1 ms, since a time-out of 0 means no limit
    // to the browser; 2.5 s gives 2500.
    const double seconds = req.timeoutSeconds > 0 ? std::min(req.timeoutSeconds, 3600.0) : 0.001;
    attr.timeoutMSecs = unsigned(seconds * 1000.0 + 0.5);
    // The request owns its own shared_ptr, so the State survives a dropped Handle until Finished
    // deletes this holder.
    attr.userData = new std::shared_ptr<State>(state);
    emscripten_fetch(&attr, req.url.c_str());
    return Handle(state);
}
#else
BrowserFetch::Handle BrowserFetch::Start(const HttpTransfer::Request&) {
    auto state = std::make_shared<State>();
    state->response.error = "browser transfers exist only in the web build";
    state->done = true;
    return Handle(state);
}
#endif

}  // namespace qe
