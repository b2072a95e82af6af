#pragma once
#include <memory>
#include <string>

#include "platform/core/world.hpp"
#include "platform/services/consent_service.hpp"

namespace qe {

// Our consent module stand-in. Whether the player's region asks for consent
// (services.consent_required, default true) and whether a form is offered
// (services.consent_form_available, default true) are settings; the answer
// the player gave is kept in <data dir>/consent.json, apart from the game's
// preferences, as {"status": "Obtained", "choice": "accepted"|"declined",
// "time": local time}. A broken file is reported and asked again.
class LocalConsentService final : public ConsentService, public EngineSystem {
public:
    static constexpr const char* kFileName = "consent.json";

    static LocalConsentService& Get();

    void RequestInfoUpdate(const ConsentRequest& request,
                           std::function<void(std::optional<ConsentError>)> done) override;
    bool IsConsentFormAvailable() const override { return updated_ && formAvailable_; }
    ConsentStatus Status() const override { return status_; }
    void LoadForm(FormLoaded done) override;

    // The player's answer from the form: stored, and the status becomes Obtained.
    void Record(bool accepted);
    // "accepted", "declined" or empty.
    const std::string& choice() const { return choice_; }

    void OnReset() override;

private:
    LocalConsentService() = default;
    void ReadStored();

    bool attached_ = false;
    bool updated_ = false;
    bool formAvailable_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::string choice_;
};

}  // namespace qe
