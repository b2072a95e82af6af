#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/ref.hpp"
#include "platform/services/consent_form.hpp"

namespace qe {

class ConsentFormOverlay;

// A form of the local consent service: a small overlay with "Accept" and
// "Decline". Like the SDK's forms it is shown once; load another to ask again.
class LocalConsentForm final : public ConsentForm, public std::enable_shared_from_this<LocalConsentForm> {
public:
    void Show(std::function<void(std::optional<ConsentError>)> done) override;
    ConsentFormOverlay* overlay() const { return overlay_.Get(); }

private:
    bool shown_ = false;
    Ref<ConsentFormOverlay> overlay_;
};

}  // namespace qe
