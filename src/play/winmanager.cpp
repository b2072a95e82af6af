/*
 * Runs the win popup. Enabling it resets the state of the last win, stores the new one through
 * Record and starts Timeline, which plays the end animation, opens the panel, may wait for an
 * interstitial, reveals the new stars and then brings in the buttons. What is shown therefore
 * follows what is already saved. The buttons call Record again, which does nothing once a win is
 * stored, and then leave through the hub. Doubling the reward waits for a video, adds the
 * difference and leaves the same way.
 */
#include "play/winmanager.hpp"

#include <memory>
#include <string>

#include "elements/effect_move.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(Winmanager, "Winmanager");

namespace {
constexpr int kCheckpointLevels = 20;
constexpr float kSparkleShown = 0.3f;

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void Write(const qe::Ref<qe::Text>& r, const std::string& s) {
    if (qe::Text* t = r.Get()) t->SetText(s);
}
// The clip is named by a pointer to member, so it is read only when an audio manager exists.
void Sound(std::string AudioManager::*clip) {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->*clip);
}
std::string Portrait() {
    return "quillo_portrait_" + std::to_string(qe::Prefs::GetInt(Keysave::SkinKey(0), 0));
}
}  // namespace

void Winmanager::Describe(qe::Describer<Winmanager>& d) {
    d.Field("TXTindexLevel", &Winmanager::TXTindexLevel)
        .Field("cointxt", &Winmanager::cointxt)
        .Field("txtclaomInWin", &Winmanager::txtclaomInWin)
        .Field("gb", &Winmanager::gb)
        .Field("animEndGame", &Winmanager::animEndGame)
        .Field("loseandwin", &Winmanager::loseandwin)
        .Field("selectLevel", &Winmanager::selectLevel)
        .Field("calim", &Winmanager::calim)
        .Field("effect", &Winmanager::effect)
        .Field("effectpaper", &Winmanager::effectpaper)
        .Field("UiControll", &Winmanager::UiControll)
        .Field("L_starUI", &Winmanager::L_starUI)
        .Field("L_btn", &Winmanager::L_btn)
        .Field("l_effect", &Winmanager::l_effect)
        .Field("CharDarivo", &Winmanager::CharDarivo)
        .Field("totalstarInGameFirst", &Winmanager::totalstarInGameFirst)
        .Field("totalstarInGame", &Winmanager::totalstarInGame)
        .Field("getstarIngame", &Winmanager::getstarIngame)
        .Field("coin", &Winmanager::coin)
        .Field("indexLevel", &Winmanager::indexLevel)
        .Field("indexTempStar", &Winmanager::indexTempStar)
        .Field("timedelayStarAnim", &Winmanager::timedelayStarAnim)
        .Field("setClaim", &Winmanager::setClaim)
        .Field("claimed", &Winmanager::claimed)
        .Field("recorded", &Winmanager::recorded)
        .Op("nextlevel", &Winmanager::nextlevel)
        .Op("onSelect", &Winmanager::onSelect)
        .Op("replay", &Winmanager::replay)
        .Op("claimCoin", &Winmanager::claimCoin)
        .Op("showInter", &Winmanager::showInter);
}

void Winmanager::Awake() {
    // Found here because OnEnable, which follows, already switches the background off.
    Bg.Reset(gameObject().GetComponent<qe::Image>());
}

void Winmanager::OnEnable() {
    Show(UiControll, false);
    for (auto& e : l_effect) Show(e, false);
    for (auto& b : L_btn) Show(b, false);
    Show(calim, false);
    Show(effect, false);
    Show(effectpaper, false);
    timedelayStarAnim = 0;
    // Cleared before Record is called: a recorded flag left from the previous win would make it
    // return without storing this one.
    setClaim = claimed = flown = recorded = false;
    coin = getstarIngame = 0;
    // The object has to be active for its sequence to run, so until the panel is due only its
    // background is switched off.
    if (qe::Image* bg = Bg.Get()) bg->SetEnabled(false);
    CanvasManager* hub = CanvasManager::Instance;
    indexLevel = hub ? hub->indexlevel : 0;
    if (qe::Prefs::GetInt(Keysave::WinLevelKey(indexLevel), 0) == 0)
        qe::Prefs::SetInt(Keysave::WinLevelKey(indexLevel), 1);
    // Stored at once: an app killed during the end animation keeps the win.
    Record();
    // Under an interstitial the panel already reads right.
    Write(TXTindexLevel, "LEVEL " + std::to_string(indexLevel + 1));
    Write(cointxt, std::to_string(coin));
    // Started after Record, because the timeline shows the coin amount worked out there.
    StartSequence(Timeline());
    Write(txtclaomInWin, "x" + std::to_string(Keysave::claomInWin));
    if (qe::Image* hero = CharDarivo.Get()) hero->SetSprite(Portrait());
    // Only indexes 0 to 19 are reported, as checkpoints 1 to 20.
    if (indexLevel >= 0 && indexLevel < kCheckpointLevels && API::Instance)
        if (AnalyticsEventControler* a = API::Instance->EventControler.Get())
            a->LogShow_checkpoint(indexLevel + 1);
}

// Stars, coins and the progress step of a win are one change of the store:
// killing the app on the popup keeps all of them or none, and the base
// reward is in the wallet before any button is pressed. The hub's star counts
// of the run stay as they were, so the marks still show what is new.
void Winmanager::Record() {
    CanvasManager* hub = CanvasManager::Instance;
    // Makes the method safe to repeat: the first call with a hub stores the win, and later ones
    // return here until the popup is enabled again.
    if (!hub || recorded) return;
    qe::Prefs::Group change;
    hub->CompliteLevel();
    getstarIngame = qe::Prefs::GetInt(Keysave::starGetInLevel, 0);
    // The reward follows the stars gathered in this level: at 150 a star, two of them give 300,
    // and none gives 0 and leaves the wallet alone.
    coin = getstarIngame * Keysave::Coin_1_StarInWin;
    hub->getlevelForWin();
    if (coin > 0) hub->SetCoin(coin);
    setClaim = true;
    recorded = true;
}

qe::Sequence Winmanager::Timeline() {
    Show(gb, false);
    Show(animEndGame, false);
    co_await qe::WaitSeconds(kEndAnimationAt);
    Show(animEndGame, true);
    // Both times are measured from the start of the sequence, so only the remainder is waited for
    // here.
    co_await qe::WaitSeconds(kPanelAt - kEndAnimationAt);

    if (qe::Image* bg = Bg.Get()) bg->SetEnabled(true);
    Sound(&AudioManager::soundVictory);
    Sound(&AudioManager::soundVictoryDarivo);
    Show(gb, true);
    CanvasManager* hub = CanvasManager::Instance;
    if (hub) Show(hub->OldLevel, false);
    if (qe::GameObject* end = animEndGame.Get()) end->tag = Keysave::animEndWin;
    indexTempStar = 0;
    totalstarInGameFirst = hub ? hub->staringameFirst() : 0;
    for (size_t i = 0; i < L_starUI.size(); ++i) {
        qe::GameObject* mark = L_starUI[i].Get();
        if (!mark) continue;
        // The first marks stand for stars held before this run. With one held, mark 0 is lit, the
        // others are hidden and indexTempStar becomes 1.
        const bool held = int(i) < totalstarInGameFirst;
        mark->transform().SetLocalScale({1, 1, 1});
        mark->SetActive(held);
        if (held) ++indexTempStar;
    }

    // The interstitial from the configured level on; the timeline goes on when it closes.
    const int fromLevel =
        API::Instance ? API::Instance->DataRemoteConfig.inter_Ad_Config.level_start_show : 0;
    // The configured level is compared with the zero-based index: a setting of 3 shows the first
    // interstitial at index 3, which the title calls level 4.
    if (API::Instance && indexLevel >= fromLevel) {
        // The callback and the waiting sequence share ownership of the flag, so it stays valid
        // whichever of them is finished first.
        auto closed = std::make_shared<bool>(false);
        API::Instance->ShowFull([closed] { *closed = true; });
        auto adClosed = qe::WaitUntil([closed] { return *closed; });
        co_await adClosed;
    }

    Show(loseandwin, true);
    Write(TXTindexLevel, "LEVEL " + std::to_string(indexLevel + 1));
    Write(cointxt, std::to_string(coin));

    // More than two stars were held already, so there is none to reveal and the paper effect comes
    // next.
    if (totalstarInGameFirst > 2) {
        co_await PaperStep();
        co_return;
    }
    totalstarInGame = hub ? hub->staringame() : totalstarInGameFirst;
    // Runs only if this win brought new stars. With one held before and three now, the loop
    // reveals marks 1 and 2; i is a separate counter because RevealStar raises indexTempStar as it
    // goes.
    if (totalstarInGame > 0 && indexTempStar <= 2 && totalstarInGame > totalstarInGameFirst) {
        co_await qe::WaitSeconds(kStarsWait);
        for (int i = indexTempStar; i < totalstarInGame && i < int(L_starUI.size()); ++i)
            co_await RevealStar(i);
        co_await PaperStep();
        co_return;
    }
    // Without a new star the paper and the claim offer are left out and only the buttons follow.
    co_await ButtonsStep();
}

qe::Sequence Winmanager::RevealStar(int i) {
    co_await qe::WaitSeconds(timedelayStarAnim);
    // OnEnable sets the delay to 0, so the first star comes at once and each later one waits
    // kStarNextDelay.
    timedelayStarAnim = kStarNextDelay;
    qe::Ref<qe::GameObject> markRef = L_starUI[size_t(i)];
    if (!markRef) co_return;
    markRef->transform().SetLocalScale({kStarBigScale, kStarBigScale, 1});
    markRef->SetActive(true);
    co_await qe::WaitSeconds(kSparkleAfter);
    // Resolved again after the wait, since the mark may have been destroyed meanwhile.
    qe::GameObject* mark = markRef.Get();
    if (!mark) co_return;
    // There may be fewer effects than marks. An empty reference makes Show do nothing, and the
    // star still lands.
    qe::Ref<qe::GameObject> sparkle =
        size_t(i) < l_effect.size() ? l_effect[size_t(i)] : qe::Ref<qe::GameObject>();
    Show(sparkle, true);
    Sound(&AudioManager::soundStarTap);
    auto shrunk = std::make_shared<bool>(false);
    // The mark appears enlarged and shrinks to normal size. The sequence waits for the tween to
    // finish, so the next star cannot start before this one has landed.
    qe::Tweens::Scale(mark->transform(), 1.0f, kStarShrink)->OnComplete([shrunk] { *shrunk = true; });
    auto landed = qe::WaitUntil([shrunk] { return *shrunk; });
    co_await landed;
    ++indexTempStar;
    // A flash, not a cover: the star is readable once it has landed.
    Invoke("HideSparkle" + std::to_string(i), kSparkleShown, [sparkle] { Show(sparkle, false); });
}

qe::Sequence Winmanager::PaperStep() {
    co_await qe::WaitSeconds(kPaperWait);
    Show(effectpaper, true);
    Show(effect, true);
    Sound(&AudioManager::soundVictoryPaper);
    co_await qe::WaitSeconds(kClaimWait);
    // Doubling nothing would still give nothing, so the claim offer appears only when coins were
    // earned.
    if (coin != 0) {
        Sound(&AudioManager::soundClaimTap);
        Show(calim, true);
    } else {
        Show(calim, false);
    }
    co_await ButtonsStep();
}

// The first button follows kButtonsWait, each further one kButtonStep after the one before. The
// sound belongs to the first alone.
qe::Sequence Winmanager::ButtonsStep() {
    co_await qe::WaitSeconds(kButtonsWait);
    for (size_t i = 0; i < L_btn.size(); ++i) {
        if (i > 0) co_await qe::WaitSeconds(kButtonStep);
        Show(L_btn[i], true);
        if (i == 0) Sound(&AudioManager::sound3btnVictory);
    }
}

// The coins are in the wallet since the record; here they fly to it once.
void Winmanager::getcoin() {
    Record();
    CanvasManager* hub = CanvasManager::Instance;
    // The flight is only a picture of coins already stored, so leaving early here costs the player
    // nothing.
    if (coin == 0 || flown || !hub) return;
    flown = true;
    EffectMove* fx = EffectMove::Instance;
    qe::GameObject* target = hub->iconCoinTarget.Get();
    if (!fx || !target) return;
    qe::Vec3 end = target->transform().position();
    // A target in the interface is placed on the screen while the effect flies in world space, so
    // its centre is converted through the main camera. Without a camera the transform's own
    // position is used.
    if (auto* rt = target->GetComponent<qe::RectTransform>())
        if (qe::Camera* cam = qe::Camera::main()) {
            const qe::Vec2 w = cam->ScreenToWorld(rt->ScreenCenter());
            end = {w.x, w.y, 0};
        }
    fx->animate({0, 0, 0}, end, &hub->transform());
}

// The common way out for both buttons and the claimed video. The hub moves on first, then the map
// is shown, and the popup deactivates itself last.
void Winmanager::Leave() {
    CanvasManager* hub = CanvasManager::Instance;
    if (hub) {
        hub->nextlevelInWin();
        auto& h = CanvasManager::hooks();
        // indexLevel still names the level just won, so the gate is asked about the one after it.
        // A missing hook means open.
        const bool open = !h.gateOpen || h.gateOpen(indexLevel + 1);
        Show(selectLevel, true);
        if (open) hub->PlayLevelInWin();
        // The map hook, where set, is told whether the way is blocked and takes over from there.
        // Without it the next popup opens directly, but only past an open gate.
        if (h.mapAfterWin)
            h.mapAfterWin(indexLevel, !open);
        else if (open)
            hub->PlayLevelInLose();  // no map animation: the next level's popup at once
    }
    Show(loseandwin, true);
    Show(animEndGame, false);
    gameObject().SetActive(false);
}

void Winmanager::nextlevel() {
    getcoin();
    Leave();
}

void Winmanager::onSelect() {
    getcoin();
    Leave();
}

void Winmanager::claimCoin() {
    // Turns away a tap after the reward was doubled, or when there is nothing to double, before
    // any video is asked for.
    if (claimed || coin == 0) return;
    if (!API::Instance) {
        qe::Log("win popup: no ads facade, the doubled reward cannot be offered");
        return;
    }
    // The popup may be gone when the video ends; the reference then resolves to null and the
    // callback does nothing.
    qe::Ref<Winmanager> self(this);
    API::Instance->ShowVideo([self] {
        if (Winmanager* w = self.Get()) w->Claimed();
    });
}

// 300 a new star in place of 150: the base reward is already in the wallet,
// so only the difference is added.
void Winmanager::Claimed() {
    CanvasManager* hub = CanvasManager::Instance;
    // claimCoin tests the flag when a video is requested. It is tested again here because a second
    // callback could arrive after the first has paid.
    if (claimed || !hub) return;
    Record();
    Show(calim, false);
    const int doubled = getstarIngame * Keysave::Coin_1_StarInWin * Keysave::claomInWin;
    // With two new stars at 150 and a factor of 2, coin is 300 and doubled is 600, so 300 more are
    // added. A factor of 1 would add nothing.
    if (doubled > coin) hub->SetCoin(doubled - coin);
    coin = doubled;
    claimed = true;
    Write(cointxt, std::to_string(coin));
    // Lets the coins fly once more for the enlarged reward, even if they have flown before.
    flown = false;
    getcoin();
    Leave();
    if (EventController::Instance)
        EventController::Instance->LogShow_X2_Rewarded(hub->indexlevel, qe::Prefs::GetInt(Keysave::heath, 0),
                                                       qe::Prefs::GetInt(Keysave::walletstar, 0));
}

void Winmanager::replay() {
    // Normally the win was stored on enable and this returns at once. If there was no hub then, it
    // is stored now, before the level starts over.
    Record();
    CanvasManager* hub = CanvasManager::Instance;
    // Passes the popup's own index, so the level replayed is the one this popup was opened for.
    if (hub) hub->onReplay(indexLevel);
    Show(loseandwin, false);
    Show(animEndGame, false);
    gameObject().SetActive(false);
    if (hub && EventController::Instance)
        EventController::Instance->LogShow_Replay(hub->indexlevel, qe::Prefs::GetInt(Keysave::walletstar, 0),
                                                  "Popup_Win");
}

void Winmanager::showInter() {
    if (!API::Instance) return;
    // A threshold of its own, taken from the rating settings, decides from which level index this
    // button shows an interstitial.
    if (indexLevel >= API::Instance->DataRemoteConfig.rate_Config.level_show)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
