#pragma once
#include "platform/services/review_service.hpp"

namespace qe {

// Desktop stand-in for the in-app review: a desktop has no rating dialog, so
// launching the flow opens the store page (services.store_url) in the browser
// instead. services.review_available false makes every request fail, as a
// phone without the store app does.
class LocalReviewService final : public ReviewService {
public:
    static LocalReviewService& Get();
    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) override;

    int launched() const { return launched_; }
    void Reset() { launched_ = 0; }

private:
    LocalReviewService() = default;
    int nextId_ = 1;
    int launched_ = 0;
};

}  // namespace qe
