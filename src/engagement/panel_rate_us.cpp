/*
 * Runs the rating prompt from opening to closing. OnEnable clears the last visit's look, a tap on
 * a star paints the row, and the fifth star goes straight to RateFive while fewer show the thanks.
 * Closing goes through Hide, which deactivates the object; OnDisable then hands the screen back to
 * the hub, so no closing path has to call the hub itself.
 */
#include "engagement/panel_rate_us.hpp"

#include "engagement/review_client.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/image.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/ads_manager.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(PanelRateUs, "PanelRateUs");

namespace {
void SetActive(const qe::Ref<qe::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Sound(const char* clip) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip);
}
}  // namespace

void PanelRateUs::Describe(qe::Describer<PanelRateUs>& d) {
    d.Field("lstImageStar", &PanelRateUs::lstImageStar)
        .Field("buttonSubmit", &PanelRateUs::buttonSubmit)
        .Field("textThankYou", &PanelRateUs::textThankYou)
        .Field("starOn", &PanelRateUs::starOn)
        .Field("starOff", &PanelRateUs::starOff)
        .Op("buttonStar", &PanelRateUs::buttonStar)
        .Op("btn_Rate_Us", &PanelRateUs::btn_Rate_Us)
        .Op("OnClose", &PanelRateUs::OnClose);
}

void PanelRateUs::OnEnable() {
    SetActive(buttonSubmit, false);
    SetActive(textThankYou, false);
    // No index is as low as -1, so every star is drawn empty.
    ShowStars(-1);
}

// However the prompt goes away, the level-start popup it stood in for comes back.
void PanelRateUs::OnDisable() {
    CanvasManager* hub = CanvasManager::Instance;
    // An inactive hub is left alone, so no popup opens when the prompt is switched off together
    // with it.
    if (hub && hub->setRate && hub->gameObject().activeInHierarchy()) hub->onpopupStartforRate();
}

void PanelRateUs::ShowStars(int upTo) {
    // The index is cast to int because in an unsigned comparison -1 would become the largest value
    // and light the whole row.
    for (size_t i = 0; i < lstImageStar.size(); ++i)
        if (lstImageStar[i]) lstImageStar[i]->SetSprite(int(i) <= upTo ? starOn : starOff);
}

void PanelRateUs::buttonStar(int n) {
    // Stars count from 0, so 4 is the fifth; a number outside the row is ignored and leaves the
    // last choice standing.
    if (n < 0 || n > 4) return;
    SetActive(buttonSubmit, true);
    SetActive(textThankYou, false);
    starNumber = n;
    ShowStars(n);
    if (n == 4) {
        RateFive();
        return;
    }
    SetActive(textThankYou, true);
    SetActive(buttonSubmit, true);
}

void PanelRateUs::btn_Rate_Us() {
    Sound("soundBtnBack");
    if (starNumber < 4) {
        SetActive(textThankYou, true);
        SetActive(buttonSubmit, false);
    } else {
        RateFive();
    }
    // Reached after either branch, so a submit is logged whatever the number of stars.
    LogRating();
}

void PanelRateUs::RateFive() {
    // Coming back from the store's dialog is not a return from the background.
    if (API::Instance && API::Instance->AdsManager) API::Instance->AdsManager->IsOpenApp = false;
    // Saved before the store is asked, so the mark stays even if there is no ReviewClient or the
    // request fails.
    qe::Prefs::SetInt(Keysave::Rate, 1);
    // The sequence belongs to the ReviewClient component, not to this panel, which is hidden right
    // after.
    if (ReviewClient::Instance) ReviewClient::Instance->StartRequestReview();
    Hide();
}

void PanelRateUs::LogRating() {
    if (EventController::Instance)
        EventController::Instance->LogShow_Rating(qe::Prefs::GetInt(Keysave::heath, 0),
                                                  qe::Prefs::GetInt(Keysave::walletstar, 0));
}

void PanelRateUs::OnClose() {
    Sound("soundBtnBack");
    Hide();
}

void PanelRateUs::Hide() {
    gameObject().SetActive(false);
}

}  // namespace quillo
