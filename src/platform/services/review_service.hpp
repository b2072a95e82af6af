#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qe {

// A ticket for one in-app review flow.
struct ReviewInfo {
    int id = 0;
};

// What the game needs of the store's in-app review service. Answers arrive on
// the main thread, never inside the call.
class ReviewService {
public:
    using Requested = std::function<void(std::shared_ptr<ReviewInfo>, std::optional<std::string> error)>;

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(Requested done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) = 0;

    // The service in use: the local stand-in unless one was set.
    static ReviewService& Current();
    static void SetCurrent(ReviewService* service);
};

}  // namespace qe
