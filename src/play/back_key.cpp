#include "play/back_key.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/canvas.hpp"
#include "play/back_close.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(BackKey, "BackKey");

void BackKey::Describe(qe::Describer<BackKey>& d) {
    d.Field("quitDialog", &BackKey::quitDialog)
        .Op("Back", &BackKey::Back)
        .Op("Quit", &BackKey::Quit)
        .Op("Stay", &BackKey::Stay);
}

void BackKey::Update() {
    if (qe::InputSystem::GetKeyDown(SDLK_ESCAPE) || qe::InputSystem::GetKeyDown(SDLK_AC_BACK)) Back();
}

void BackKey::Back() {
    // A full-screen ad or the consent form over the game is theirs to answer:
    // back does nothing to the screen beneath (the banner lies below them).
    for (qe::Canvas* c : qe::Canvas::RootCanvases())
        if (c->sortingOrder > qe::AdOverlay::kBannerSortingOrder) return;
    if (BackClose* top = BackClose::Top()) {
        top->Close();
        return;
    }
    if (qe::GameObject* q = quitDialog.Get()) q->SetActive(true);
}

void BackKey::Quit() {
    qe::Log("back: the player chose to quit");
    qe::World::Get().RequestQuit();
}

void BackKey::Stay() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
    if (qe::GameObject* q = quitDialog.Get()) q->SetActive(false);
}

}  // namespace quillo
