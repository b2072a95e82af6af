#include "play/are_you_sure.hpp"

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(AreYouSure, "AreYouSure");

void AreYouSure::Describe(qe::Describer<AreYouSure>& d) {
    d.Field("loseandwin", &AreYouSure::loseandwin)
        .Field("selectLevel", &AreYouSure::selectLevel)
        .Op("OnselectLevel", &AreYouSure::OnselectLevel)
        .Op("quit", &AreYouSure::quit)
        .Op("showInter", &AreYouSure::showInter);
}

// The heart is the price of this quit; "Playing" goes to 0 with it, so the
// next start does not charge the same quit again as an abandoned level.
void AreYouSure::OnselectLevel() {
    if (CanvasManager* hub = CanvasManager::Instance) {
        qe::Prefs::Group quitLevel;
        hub->nextlevelInWin();
        hub->ontimeAnimHeath();
        hub->SetHeath(-1);
        qe::Prefs::SetInt(Keysave::playing, 0);
    }
    if (qe::GameObject* go = loseandwin.Get()) go->SetActive(true);
    if (qe::GameObject* go = selectLevel.Get()) go->SetActive(true);
    gameObject().SetActive(false);
}

void AreYouSure::quit() {
    gameObject().SetActive(false);
}

void AreYouSure::showInter() {
    if (API::Instance && qe::Prefs::GetInt(Keysave::config_showfull_each_action, 0) == 1)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
