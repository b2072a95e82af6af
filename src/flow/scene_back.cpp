/*
 * Takes the player out of the scene: Back plays the button sound, works out the destination with
 * Target, saves the heart clock and resets the stored destination, then loads the scene.
 */
#include "flow/scene_back.hpp"

#include "flow/heart_clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(SceneBack, "SceneBack");

void SceneBack::Describe(qe::Describer<SceneBack>& d) {
    d.Op("Back", &SceneBack::Back);
}

int SceneBack::Target(int stored) {
    if (stored == 1 || stored == 3) return stored;
    // Never the boot (0) or the shop itself: the home screen is always safe.
    qe::LogError("SceneBack " + std::to_string(stored) + " names no scene to return to; going home");
    return 1;
}

void SceneBack::Back() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
    // Read before the group below sets the key back to 1; an absent key gives 0, which Target
    // turns into home.
    const int target = Target(qe::Prefs::GetInt(Keysave::sceneBack, 0));
    {
        qe::Prefs::Group leave;
        HeartClock::Save(qe::Prefs::GetInt(Keysave::heath, 0), qe::Prefs::GetFloat(Keysave::timeheath, 0));
        qe::Prefs::SetInt(Keysave::sceneBack, 1);
    }
    qe::SceneManager::LoadScene(target);
}

}  // namespace quillo
