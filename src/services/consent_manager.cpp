/*
 * Asks the consent service for fresh information, then loads a form and shows it while consent is
 * required. Each step starts from the callback of the one before: Start, OnConsentInfoUpdated,
 * LoadForm, OnLoadConsentForm, OnShowForm and back to LoadForm. An error in a callback is logged
 * and ends the chain, with no retry here. Callbacks hold a Ref to the component and do nothing
 * once it is gone.
 */
#include "services/consent_manager.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ConsentManager, "ConsentManager");

ConsentManager* ConsentManager::Instance = nullptr;

void ConsentManager::Describe(qe::Describer<ConsentManager>& d) {
    d.Op("LoadConsentForm", &ConsentManager::LoadConsentForm).Op("LoadForm", &ConsentManager::LoadForm);
}

void ConsentManager::Awake() {
    if (Instance && Instance != this) {
        // Start checks this flag, so a surplus copy sends no request of its own.
        duplicate_ = true;
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
}

void ConsentManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConsentManager::Start() {
    if (duplicate_) return;
    qe::ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    qe::Ref<ConsentManager> self(this);
    qe::ConsentService::Current().RequestInfoUpdate(request, [self](std::optional<qe::ConsentError> error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void ConsentManager::OnConsentInfoUpdated(std::optional<qe::ConsentError> error) {
    if (error) {
        qe::LogError("consent: " + error->message);
        return;
    }
    if (qe::ConsentService::Current().IsConsentFormAvailable()) LoadConsentForm();
}

void ConsentManager::LoadConsentForm() { LoadForm(); }

void ConsentManager::LoadForm() {
    qe::Ref<ConsentManager> self(this);
    qe::ConsentService::Current().LoadForm(
        [self](std::shared_ptr<qe::ConsentForm> form, std::optional<qe::ConsentError> error) {
            if (self) self->OnLoadConsentForm(std::move(form), error);
        });
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<qe::ConsentForm> consentForm,
                                       std::optional<qe::ConsentError> error) {
    if (error) {
        qe::LogError("consent: " + error->message);
        return;
    }
    _consentForm = std::move(consentForm);
    // This ends the loop: once the status is no longer Required, the newly loaded form is kept in
    // _consentForm but not shown.
    if (!_consentForm || qe::ConsentService::Current().Status() != qe::ConsentStatus::Required) return;
    qe::Ref<ConsentManager> self(this);
    _consentForm->Show([self](std::optional<qe::ConsentError> e) {
        if (self) self->OnShowForm(e);
    });
}

void ConsentManager::OnShowForm(std::optional<qe::ConsentError> error) {
    if (error) {
        qe::LogError("consent: " + error->message);
        return;
    }
    // After a form was shown without error another is loaded; OnLoadConsentForm then looks at the
    // status again and decides whether to show it.
    LoadForm();
}

}  // namespace quillo
