/*
 * Plays the two-step review flow: a request yields a numbered ReviewInfo or an error, and a launch
 * opens the store page. Both steps report back through the main thread queue, after the call
 * itself has returned.
 */
#include "platform/services/local_review_service.hpp"

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/main_thread.hpp"

namespace qe {
namespace {
ReviewService* gCurrent = nullptr;
}

ReviewService& ReviewService::Current() {
    return gCurrent ? *gCurrent : LocalReviewService::Get();
}
void ReviewService::SetCurrent(ReviewService* service) {
    gCurrent = service;
}

LocalReviewService& LocalReviewService::Get() {
    static LocalReviewService service;
    return service;
}

void LocalReviewService::RequestReviewFlow(Requested done) {
    const auto& s = Settings::Section("services");
    // Only an explicit boolean false makes the request fail; a missing or differently typed
    // setting counts as available. It is read now, not when the callback runs.
    const bool available = !s.contains("review_available") || !s["review_available"].is_boolean() ||
                           s["review_available"].get<bool>();
    const int id = nextId_++;
    MainThread::Post([done = std::move(done), available, id] {
        if (!available) {
            done(nullptr, std::string("the review service is not available on this device"));
            return;
        }
        auto info = std::make_shared<ReviewInfo>();
        info->id = id;
        done(info, std::nullopt);
    });
}

void LocalReviewService::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) {
    ++launched_;
    // A null info is accepted and logged as flow 0, a number no request hands out since ids start
    // at 1.
    Log("review: flow " + std::to_string(info ? info->id : 0) + " launched");
    Browser::OpenURL(Browser::StoreUrl());
    MainThread::Post([done = std::move(done)] {
        if (done) done();
    });
}

}  // namespace qe
