/*
 * Puts the consent question on screen once, passes the answer to LocalConsentService and then
 * reports back through a posted callback.
 */
#include "platform/services/local_consent_form.hpp"

#include "platform/services/consent_form_overlay.hpp"
#include "platform/services/local_consent_service.hpp"
#include "platform/services/main_thread.hpp"

namespace qe {

void LocalConsentForm::Show(std::function<void(std::optional<ConsentError>)> done) {
    if (shown_) {
        if (done) MainThread::Post([done] { done(ConsentError{"This form was shown already; load a new one"}); });
        return;
    }
    shown_ = true;
    ConsentFormOverlay* ov = ConsentFormOverlay::Create();
    overlay_.Reset(ov);
    // The overlay's callback holds the form alive until the player answers. The answer is recorded
    // before `done` is posted, so `done` already finds the new status.
    ov->onAnswer = [self = shared_from_this(), done](bool accepted) {
        LocalConsentService::Get().Record(accepted);
        self->overlay_.Reset();
        if (done) MainThread::Post([done] { done(std::nullopt); });
    };
}

}  // namespace qe
