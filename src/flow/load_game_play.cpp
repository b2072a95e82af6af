/*
 * Runs the level cover from enable to hide: OnEnable moves the display away and starts Run, which
 * waits for the inherited fill, finishes the picture and holds it before giving music and display
 * back. MoveDisplay serves both ends and OnDisable, with moved_ recording which side the display
 * is on.
 */
#include "flow/load_game_play.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(loadGamePlay, "loadGamePlay");

void loadGamePlay::Describe(qe::Describer<loadGamePlay>& d) {
    DescribeCover(d);
    d.Field("GamePlayUI", &loadGamePlay::GamePlayUI);
}

void loadGamePlay::MoveDisplay(bool away) {
    qe::GameObject* ui = GamePlayUI.Get();
    auto* rt = ui ? ui->GetComponent<qe::RectTransform>() : nullptr;
    // A second move the same way must stop here: going away twice would store the off-screen
    // position in rest_ and lose the real one.
    if (!rt || away == moved_) return;
    if (away) {
        rest_ = rt->anchoredPosition;
        rt->SetAnchoredPosition({rest_.x, rest_.y + kOutOfSight});
    } else {
        rt->SetAnchoredPosition(rest_);
    }
    moved_ = away;
}

void loadGamePlay::OnEnable() {
    ShowName(false);
    MoveDisplay(true);
    if (AudioManager* a = AudioManager::Instance) a->MusicMuteGame();
    Choose();
    StartSequence(Run());
}

// Hidden early (a level that failed to spawn): the display must not stay away.
void loadGamePlay::OnDisable() {
    MoveDisplay(false);
}

qe::Sequence loadGamePlay::Run() {
    auto fill = Fill();
    co_await std::move(fill);
    Finish();
    co_await qe::WaitSeconds(kHold);
    if (AudioManager* a = AudioManager::Instance) a->MusicGamePlay();
    MoveDisplay(false);
    gameObject().SetActive(false);
}

}  // namespace quillo
