#include "elements/treasure.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/parent_in_game.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void Treasure::Describe(qe::Describer<Treasure>& d) {
    d.Field("Lava", &Treasure::Lava).Op("ShowLose", &Treasure::ShowLose);
}
QE_REGISTER_COMPONENT(Treasure, "Treasure");

void Treasure::OnTriggerEnter2D(qe::Collider2D& other) {
    if (!other.gameObject().CompareTag(Keysave::lava)) return;
    if (ControllGameplay::Instance) ControllGameplay::Instance->setStop();
    if (CanvasManager::Instance) CanvasManager::Instance->SetHeath(-1);
    qe::Prefs::SetInt(Keysave::playing, 0);
    // A scheduled call keeps running while this object is inactive.
    Invoke("ShowLose", kLoseDelay);
    if (qe::GameObject* burnt = Lava.Get()) {
        burnt->SetActive(true);
        // It usually hangs below the treasure, which is about to go dark: move
        // it out first, into the level's registry or at least beside the treasure.
        if (ParentInGame::Instance)
            ParentInGame::Instance->setParent(burnt);
        else if (burnt->transform().IsChildOf(transform()))
            burnt->transform().SetParent(transform().parent());
    }
    // Switching off ends the trigger's contacts, so droplets that arrived in
    // the same step as this one change nothing.
    gameObject().SetActive(false);
}

void Treasure::ShowLose() {
    if (CanvasManager::Instance) CanvasManager::Instance->LoseUI(true);
}

}  // namespace quillo
