#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/consent_form.hpp"

namespace qe {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
};

// What the game needs of the ads SDK's user-consent module. Answers arrive
// on the main thread, never inside the call.
class ConsentService {
public:
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;

    virtual ~ConsentService() = default;
    virtual void RequestInfoUpdate(const ConsentRequest& request,
                                   std::function<void(std::optional<ConsentError>)> done) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void LoadForm(FormLoaded done) = 0;

    // The service in use: our local stand-in unless one was set.
    static ConsentService& Current();
    static void SetCurrent(ConsentService* service);
};

const char* ConsentStatusName(ConsentStatus s);

}  // namespace qe
