#pragma once
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/services/review_service.hpp"

namespace quillo {

// Asks the store for its in-app rating dialog. Instance is the last one created.
class ReviewClient final : public qe::Component {
public:
    static ReviewClient* Instance;

    qe::ReviewService* reviewManager = nullptr;
    std::shared_ptr<qe::ReviewInfo> playReviewInfo;

    void ShowRate();
    void StartRequestReview();
    qe::Sequence RequestReview();

    void Awake() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<ReviewClient>& d);
};

}  // namespace quillo
