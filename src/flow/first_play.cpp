/*
 * Starts level 0 by way of the hub one frame after the scene begins, unless a check on the hub or
 * the saved progress rules it out.
 */
#include "flow/first_play.hpp"

#include "platform/prefs/prefs.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(FirstPlay, "FirstPlay");

void FirstPlay::Describe(qe::Describer<FirstPlay>&) {}

void FirstPlay::Start() {
    StartSequence(Run());
}

qe::Sequence FirstPlay::Run() {
    co_await qe::NextFrame();
    CanvasManager* hub = CanvasManager::Instance;
    // An unsaved LevelHere reads as 0, so a fresh install counts as standing on the first node.
    if (!hub || hub->IsModeTest || qe::Prefs::GetInt(Keysave::LevelHere, 0) != 0 || hub->NewLevel) co_return;
    hub->btnstartLevel0();
    hub->indexlevel = 0;
    if (AudioManager* a = AudioManager::Instance) a->MusicGamePlay();
}

}  // namespace quillo
