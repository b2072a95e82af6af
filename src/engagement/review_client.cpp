/*
 * Walks the store's review request through its two steps in one sequence: ask for a review info
 * object, then launch the dialog with it. The service answers through callbacks that set flags in
 * a shared Flow, and the sequence polls those flags between frames. Both public starters run the
 * same sequence.
 */
#include "engagement/review_client.hpp"

#include <optional>
#include <string>

#include "platform/core/log.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ReviewClient, "ReviewClient");

ReviewClient* ReviewClient::Instance = nullptr;

void ReviewClient::Describe(qe::Describer<ReviewClient>& d) {
    d.Op("ShowRate", &ReviewClient::ShowRate).Op("StartRequestReview", &ReviewClient::StartRequestReview);
}

void ReviewClient::Awake() {
    Instance = this;
}

void ReviewClient::OnDestroy() {
    // A client created later may have taken Instance over; the older one must then leave it alone.
    if (Instance == this) Instance = nullptr;
}

void ReviewClient::ShowRate() {
    StartSequence(RequestReview());
}
void ReviewClient::StartRequestReview() {
    StartSequence(RequestReview());
}

qe::Sequence ReviewClient::RequestReview() {
    // The answers may come after this sequence was stopped: they write to
    // shared state, never to the sequence's own frame.
    struct Flow {
        bool requested = false, launched = false;
        std::optional<std::string> error;
        std::shared_ptr<qe::ReviewInfo> info;
    };
    auto flow = std::make_shared<Flow>();
    reviewManager = &qe::ReviewService::Current();
    // The callback holds its own share of flow, which keeps the state alive for a late answer.
    reviewManager->RequestReviewFlow([flow](std::shared_ptr<qe::ReviewInfo> i, std::optional<std::string> e) {
        flow->info = std::move(i);
        flow->error = std::move(e);
        flow->requested = true;
    });
    auto untilRequested = qe::WaitUntil([flow] { return flow->requested; });
    co_await untilRequested;
    if (flow->error) {
        qe::Log("review: " + *flow->error);  // the player sees nothing more
        co_return;
    }
    playReviewInfo = flow->info;
    // The callback brings no result, so nothing here can tell whether the player rated.
    reviewManager->LaunchReviewFlow(playReviewInfo, [flow] { flow->launched = true; });
    auto untilLaunched = qe::WaitUntil([flow] { return flow->launched; });
    co_await untilLaunched;
    playReviewInfo = nullptr;
}

}  // namespace quillo
