/*
 * Shows the cover and loads the scene side by side: Run lets one frame pass, hides Main, requests
 * the load with activation held back, then waits for the inherited fill and the hold before
 * releasing it.
 */
#include "flow/onscene_game_play.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(OnsceneGamePlay, "OnsceneGamePlay");

void OnsceneGamePlay::Describe(qe::Describer<OnsceneGamePlay>& d) {
    DescribeCover(d);
    d.Field("Main", &OnsceneGamePlay::Main);
}

void OnsceneGamePlay::OnEnable() {
    StartSequence(Run());
}

qe::Sequence OnsceneGamePlay::Run() {
    co_await qe::NextFrame();
    ShowName(false);
    if (qe::GameObject* m = Main.Get()) m->SetActive(false);
    // One load per showing: a second tap while it runs must not start another.
    if (!async) {
        // The handle is kept after Run ends, so enabling the cover again reuses this load.
        async = qe::SceneManager::LoadSceneAsync(3);
        if (async) async->allowSceneActivation = false;
    }
    Choose();
    auto fill = Fill();
    co_await std::move(fill);
    Finish();
    co_await qe::WaitSeconds(kHold);
    if (async) async->allowSceneActivation = true;
}

}  // namespace quillo
