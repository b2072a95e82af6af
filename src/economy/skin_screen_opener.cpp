/*
 * Offers the skin screen to the SelectMap once, in Start, by filling its empty popUpSkin slot. If
 * the map takes it, this object's button is hidden for good and LateUpdate does nothing more. If
 * not, LateUpdate keeps the button in step with the map every frame, and Open shows the screen.
 */
#include "economy/skin_screen_opener.hpp"

#include "map/select_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(SkinScreenOpener, "SkinScreenOpener");

void SkinScreenOpener::Describe(qe::Describer<SkinScreenOpener>& d) {
    d.Field("screen", &SkinScreenOpener::screen)
        .Field("button", &SkinScreenOpener::button)
        .Field("follow", &SkinScreenOpener::follow)
        .Op("Open", &SkinScreenOpener::Open);
}

void SkinScreenOpener::Start() {
    SelectMap* map = SelectMap::Instance;
    if (!map || map->popUpSkin || !screen) return;
    map->popUpSkin = screen;
    handedToMap_ = true;
    if (qe::GameObject* b = button.Get()) b->SetActive(false);
}

void SkinScreenOpener::LateUpdate() {
    qe::GameObject* b = button.Get();
    if (!b || handedToMap_) return;
    const qe::GameObject* map = follow.Get();
    const qe::GameObject* s = screen.Get();
    // The button shows only while the followed object is active in the hierarchy and the screen is
    // closed, so closing the screen brings it back without a callback.
    const bool want = map && map->activeInHierarchy() && !(s && s->activeSelf());
    if (b->activeSelf() != want) b->SetActive(want);
}

void SkinScreenOpener::Open() {
    qe::GameObject* s = screen.Get();
    // A press while the screen is already open does nothing, so the sound and the event come once
    // per opening.
    if (!s || s->activeSelf()) return;
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
    s->SetActive(true);
    if (qe::GameObject* b = button.Get()) b->SetActive(false);
    if (EventController* e = EventController::Instance)
        e->LogShow_Use_Clothes(qe::Prefs::GetInt(Keysave::level, 0),
                               qe::Prefs::GetInt(Keysave::walletstar, 0),
                               qe::Prefs::GetInt(Keysave::heath, 0), qe::Prefs::GetInt(Keysave::coin, 0));
}

}  // namespace quillo
