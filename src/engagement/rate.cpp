/*
 * Collects a star choice and acts on it only when rate() is called. Fewer than five stars leave
 * the prompt open with the thanks; five bring back the level-start popup, hide the prompt, save
 * the mark and open the store page. The class has no OnDisable, so each exit must call
 * BackToLevelStart itself.
 */
#include "engagement/rate.hpp"

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/browser.hpp"
#include "platform/ui/image.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(Rate, "Rate");

namespace {
void SetActive(const qe::Ref<qe::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Sound(const char* clip) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip);
}
void BackToLevelStart() {
    if (CanvasManager::Instance) CanvasManager::Instance->onpopupStartforRate();
}
}  // namespace

void Rate::Describe(qe::Describer<Rate>& d) {
    d.Field("lstImageStar", &Rate::lstImageStar)
        .Field("buttonSubmit", &Rate::buttonSubmit)
        .Field("textThankYou", &Rate::textThankYou)
        .Field("starOn", &Rate::starOn)
        .Field("starOff", &Rate::starOff)
        .Op("buttonStar", &Rate::buttonStar)
        .Op("rate", &Rate::rate)
        .Op("close", &Rate::close)
        .Op("closetime", &Rate::closetime);
}

void Rate::OnEnable() {
    SetActive(buttonSubmit, false);
    SetActive(textThankYou, false);
    // -1 lies below the first index, so the row starts out empty.
    ShowStars(-1);
}

void Rate::ShowStars(int upTo) {
    for (size_t i = 0; i < lstImageStar.size(); ++i)
        if (lstImageStar[i]) lstImageStar[i]->SetSprite(int(i) <= upTo ? starOn : starOff);
}

void Rate::buttonStar(int n) {
    // Only 0 to 4 are stars; anything else keeps the submit button and the earlier choice as they
    // were.
    if (n < 0 || n > 4) return;
    SetActive(buttonSubmit, true);
    starNumber = n;
    ShowStars(n);
}

void Rate::rate() {
    // Index 4 is the fifth star. The initial value 0 also lands here, so submitting without a tap
    // counts as a low rating.
    if (starNumber < 4) {
        SetActive(textThankYou, true);
        SetActive(buttonSubmit, false);
        return;
    }
    BackToLevelStart();
    gameObject().SetActive(false);
    qe::Prefs::SetInt(Keysave::Rate, 1);
    Sound("soundBtnChoice");
    // Comes last, when the mark is saved and the prompt is gone, so the game's own state is
    // settled before the page opens.
    qe::Browser::OpenURL(qe::Browser::StoreUrl());
}

void Rate::close() {
    BackToLevelStart();
    Sound("soundBtnBack");
    gameObject().SetActive(false);
}

// A second bindable name for the same exit, so a change to close() reaches both.
void Rate::closetime() {
    close();
}

}  // namespace quillo
