/*
 * Runs the boot from saved state to the next scene. Awake runs the first-run setup, Start applies
 * the abandoned-level penalty, and Boot credits the time away, starts loading with activation held
 * back and plays the bar for the time LoadingTime gives. The scene is released only after the bar,
 * the analytics call and the texture preload, so async_ has to be kept until then.
 */
#include "flow/start_game.hpp"

#include <cmath>
#include <string>

#include "flow/heart_clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/texture_library.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "progress/keysave.hpp"
#include "progress/progress_boot.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/loading_config.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(StartGame, "StartGame");

void StartGame::Describe(qe::Describer<StartGame>& d) {
    d.Field("Progess", &StartGame::Progess)
        .Field("Char", &StartGame::Char)
        .Field("PossCharEnd", &StartGame::PossCharEnd);
}

float StartGame::LoadingTime() {
    const float builtIn = loading_config{}.loading_time;
    if (!API::Instance) return builtIn;
    const float t = API::Instance->DataRemoteConfig.loading_Config.loading_time;
    // Must come before the cap: NaN compares false with any number and would slip past it. An
    // infinite value also takes the built-in time. Negative values pass through, and Boot then
    // animates no bar.
    if (!std::isfinite(t)) {
        qe::LogError("boot: loading_time is not a number; using " + std::to_string(builtIn) + " s");
        return builtIn;
    }
    if (t > kMaxLoadingSeconds) {
        qe::LogError("boot: loading_time " + std::to_string(t) + " s is too long; using " +
                     std::to_string(kMaxLoadingSeconds) + " s");
        return kMaxLoadingSeconds;
    }
    return t;
}

void StartGame::Awake() {
    ProgressBoot::FirstRunInit();
}

void StartGame::Start() {
    {
        // The penalty and the credit are one change each: on disk whole or not at all.
        qe::Prefs::Group penalty;
        // Stands before Boot, so the time credit works on the values the penalty leaves. The scope
        // ends this group before Boot opens its own.
        ProgressBoot::AbandonedLevelPenalty();
    }
    StartSequence(Boot());
}

qe::Sequence StartGame::Boot() {
    {
        qe::Prefs::Group credit;
        HeartClock::CreditClosedTime();
    }
    // LevelHere 0 leads to scene 3, anything else to scene 1.
    const int levelHere = qe::Prefs::GetInt(Keysave::LevelHere, 0);
    async_ = qe::SceneManager::LoadSceneAsync(levelHere != 0 ? 1 : 3);
    if (async_) async_->allowSceneActivation = false;

    // Unscaled: nothing in the boot may wait on the game clock.
    co_await qe::WaitUnscaledSeconds(kFirstWait);
    const float total = LoadingTime();
    // A total of 3 s leaves 2.5 s for the bar; 0.2 s gives -0.3 and the bar is filled at once.
    // Exactly 0.5 s also skips the animation, without the log line.
    const float d = total - kFirstWait;
    if (total < kFirstWait)
        qe::Log("boot: loading_time " + std::to_string(total) + " s is below 0.5 s; no bar");
    qe::Image* bar = Progess.Get();
    qe::GameObject* figure = Char.Get();
    qe::GameObject* end = PossCharEnd.Get();
    const float endX = end ? end->transform().position().x : 0.0f;
    if (d > 0) {
        if (bar) qe::UiTweens::FillAmount(*bar, 1.0f, d)->SetEase(qe::Ease::OutSine)->SetUnscaled(true);
        if (figure && end)
            qe::Tweens::MoveX(figure->transform(), endX, d)->SetEase(qe::Ease::OutSine)->SetUnscaled(true);
        // The same d as both tweens, so the sequence resumes as the bar fills up and the figure
        // arrives.
        co_await qe::WaitUnscaledSeconds(d);
    } else {
        if (bar) bar->SetFillAmount(1.0f);
        if (figure && end) {
            qe::Vec3 p = figure->transform().position();
            p.x = endX;
            figure->transform().SetPosition(p);
        }
    }
    if (levelHere >= 1 && API::Instance) API::Instance->ShowOpenAppLoading();
    if (API::Instance)
        if (AnalyticsEventControler* a = API::Instance->EventControler.Get())
            a->LogShow_Finish_Loading(levelHere);
    // The pictures the next screens need are ready before they show.
    if (qe::RenderSystem* rs = qe::RenderSystem::Instance()) rs->textures().FinishPreload();
    if (async_) async_->allowSceneActivation = true;
    // The next scene takes over at the end of this frame; a kill before then
    // repeats the first-run steps at the next start.
    if (qe::Prefs::GetInt(Keysave::isGameStart, 0) == 0) qe::Prefs::SetInt(Keysave::isGameStart, 1);
}

}  // namespace quillo
