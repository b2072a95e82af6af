#pragma once
#include <memory>
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/services/consent_service.hpp"

namespace quillo {

// Runs the ads SDK's consent flow once per start: update the consent
// information, and while consent is required load and show the form.
// One per run (Instance); a later copy removes itself.
class ConsentManager final : public qe::Component {
public:
    static ConsentManager* Instance;

    std::shared_ptr<qe::ConsentForm> _consentForm;

    void OnConsentInfoUpdated(std::optional<qe::ConsentError> error);
    void LoadConsentForm();
    void LoadForm();
    void OnLoadConsentForm(std::shared_ptr<qe::ConsentForm> consentForm, std::optional<qe::ConsentError> error);
    void OnShowForm(std::optional<qe::ConsentError> error);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<ConsentManager>& d);

private:
    bool duplicate_ = false;
};

}  // namespace quillo
