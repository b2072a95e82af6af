/*
 * Drives the lose popup from the moment its object is enabled: the panels are hidden, the heart
 * count is read from the store, and a delayed sequence opens either the replay panel or the
 * no-hearts panel. Replay, purchase, video and skip all act through the hub,
 * CanvasManager::Instance, and then deactivate this object, so the next loss begins again in
 * OnEnable. A trip to the shop loads another scene instead. Hearts are added before the level
 * restarts, and rewards that wait for a video look the popup up again when the video reports back.
 */
#include "play/lose_manager.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "play/pop_in.hpp"
#include "progress/keysave.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(LoseManager, "LoseManager");

namespace {
void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void Write(const qe::Ref<qe::Text>& r, const std::string& s) {
    if (qe::Text* t = r.Get()) t->SetText(s);
}
// Takes a pointer to member instead of a string, so the clip name is read only after the audio
// manager is known to exist.
void Sound(std::string AudioManager::*clip) {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->*clip);
}
int Pref(const char* key) {
    return qe::Prefs::GetInt(key, 0);
}
}  // namespace

void LoseManager::Describe(qe::Describer<LoseManager>& d) {
    d.Field("TXTindexLevel", &LoseManager::TXTindexLevel)
        .Field("txtCoinBuyHeathInLose", &LoseManager::txtCoinBuyHeathInLose)
        .Field("GetHeath_Reward", &LoseManager::GetHeath_Reward)
        .Field("txtHearts", &LoseManager::txtHearts)
        .Field("animEndGame", &LoseManager::animEndGame)
        .Field("loseandwin", &LoseManager::loseandwin)
        .Field("popupReLive", &LoseManager::popupReLive)
        .Field("popupNonHeath", &LoseManager::popupNonHeath)
        .Field("selectLevel", &LoseManager::selectLevel)
        .Field("UiControll", &LoseManager::UiControll)
        .Field("gameplay_ui", &LoseManager::gameplay_ui)
        .Field("ibject", &LoseManager::ibject)
        .Field("CharDarivo1", &LoseManager::CharDarivo1)
        .Field("CharDarivo2", &LoseManager::CharDarivo2)
        .Field("t", &LoseManager::t)
        .Field("indexLevel", &LoseManager::indexLevel)
        .Field("heathCount", &LoseManager::heathCount)
        .Op("replay", &LoseManager::replay)
        .Op("BuyHeathByCoin", &LoseManager::BuyHeathByCoin)
        .Op("GetHeathByReward", &LoseManager::GetHeathByReward)
        .Op("Skip", &LoseManager::Skip)
        .Op("BtnOnselectLevel", &LoseManager::BtnOnselectLevel)
        .Op("showInter", &LoseManager::showInter)
        .Op("showib_2", &LoseManager::showib_2);
}

void LoseManager::OnEnable() {
    Show(UiControll, false);
    if (qe::GameObject* end = animEndGame.Get()) {
        // The tag goes on before the object is activated, so anything that runs on activation
        // already finds the losing tag.
        end->tag = Keysave::animEndLose;
        end->SetActive(true);
    }
    Show(popupReLive, false);
    Show(popupNonHeath, false);
    Show(gameplay_ui, false);
    Show(loseandwin, false);
    CanvasManager* hub = CanvasManager::Instance;
    indexLevel = hub ? hub->indexlevel : 0;
    // Reveal picks the panel from this copy a second later, so it has to be filled before the
    // sequence starts.
    heathCount = Pref(Keysave::heath);
    Write(txtHearts, std::to_string(heathCount));
    const std::string portrait = "quillo_portrait_" + std::to_string(Pref(Keysave::SkinKey(0).c_str()));
    for (auto* hero : {CharDarivo1.Get(), CharDarivo2.Get()})
        if (hero) hero->SetSprite(portrait);
    Write(txtCoinBuyHeathInLose, std::to_string(kHeartsPrice));
    Write(GetHeath_Reward, "x" + std::to_string(Keysave::HeathGet_Reward_Lose));
    StartSequence(Reveal());
    // Levels are counted from 0 inside and from 1 in the title and this event: index 4 is reported
    // as 5.
    if (API::Instance)
        if (AnalyticsEventControler* a = API::Instance->EventControler.Get())
            a->LogShow_LevelEnd(std::to_string(indexLevel + 1), false);
    if (EventController::Instance)
        EventController::Instance->LogShow_Game_Over(Pref(Keysave::LevelHere), Pref(Keysave::heath),
                                                     Pref(Keysave::walletstar));
}

qe::Sequence LoseManager::Reveal() {
    co_await qe::WaitSeconds(kRevealAt);
    if (heathCount <= 0) {
        ShowNoHearts();
    } else {
        Show(popupReLive, true);
        Show(popupNonHeath, false);
        Sound(&AudioManager::soundLose);
        Show(loseandwin, false);
    }
    Write(TXTindexLevel, "LEVEL " + std::to_string(indexLevel + 1));
}

// Reached from Reveal when the popup opens without hearts and from replay when the hub has none
// left, so it switches the other panel off itself and does not rely on which one was showing.
void LoseManager::ShowNoHearts() {
    Show(popupReLive, false);
    Show(popupNonHeath, true);
    Sound(&AudioManager::soundLoseUnHeath);
    Sound(&AudioManager::soundLoseDarivo);
    // PopIn activates the items in turn. Hiding them all first keeps later ones from standing
    // there before their turn.
    for (auto& item : ibject) Show(item, false);
    StartSequence(PopIn::Items(ibject, t));
    Show(loseandwin, true);
}

void LoseManager::showib_2() {
    // Index 2 is the third item, so a list of two or fewer is left alone.
    if (ibject.size() > 2) Show(ibject[2], true);
}

void LoseManager::Close() {
    Show(loseandwin, false);
    Show(animEndGame, false);
    gameObject().SetActive(false);
}

// Shared by replay, the coin purchase and the heart video. The heart check is replay's own; the
// other two add hearts just before they call this.
void LoseManager::Restart() {
    if (CanvasManager* hub = CanvasManager::Instance) hub->playLevel();
    Close();
}

void LoseManager::replay() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub) return;
    // The heart of this attempt went at the death; a replay needs one left.
    if (hub->heath <= 0) {
        qe::Log("lose popup: replay refused, no hearts left");
        // Brings the popup's copy in line with the hub before the no-hearts panel opens.
        heathCount = 0;
        ShowNoHearts();
        return;
    }
    Restart();
    if (EventController::Instance)
        EventController::Instance->LogShow_Replay(hub->indexlevel, Pref(Keysave::walletstar), "Popup_Lose");
}

void LoseManager::BuyHeathByCoin() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub) return;
    if (Pref(Keysave::coin) < kHeartsPrice) {
        // Short of coins: the shop on its coins tab; nothing is spent.
        if (!qe::Resources::Exists("Scenes/" + std::to_string(kShopScene))) {
            qe::Log("lose popup: not enough coins and no shop scene to send the player to; staying");
            return;
        }
        hub->checkTimeOut();
        {
            // The inner block ends the group before the scene loads, so the tab to open and the
            // scene to come back to are already stored as one change.
            qe::Prefs::Group change;
            qe::Prefs::SetInt(Keysave::indextabShop, kShopCoinsTab);
            qe::Prefs::SetInt(Keysave::sceneBack, kThisScene);
        }
        qe::SceneManager::LoadScene(kShopScene);
        return;
    }
    {
        // Price and hearts are a single change of the store, so one cannot be kept without the
        // other. Both calls take a difference: a player with 1200 coins ends with 200 coins and 5
        // more hearts.
        qe::Prefs::Group purchase;
        hub->SetCoin(-kHeartsPrice);
        hub->SetHeath(kHeartsForCoins);
    }
    Restart();
}

void LoseManager::GetHeathByReward() {
    if (!API::Instance) {
        qe::Log("lose popup: no ads facade, hearts by video cannot be offered");
        return;
    }
    // The video finishes later, when the popup may be gone. The callback therefore holds a
    // reference that it resolves again, not a bare this.
    qe::Ref<LoseManager> self(this);
    API::Instance->ShowVideo([self] {
        LoseManager* lose = self.Get();
        CanvasManager* hub = CanvasManager::Instance;
        if (!lose || !hub) return;
        // The group lives until the callback returns, so the hearts and whatever the restart
        // stores form one change.
        qe::Prefs::Group reward;
        hub->SetHeath(Keysave::HeathGet_Reward_Lose);
        lose->Restart();
        EventController::VIDEO_CLAIM_HEART();
    });
}

void LoseManager::BtnOnselectLevel() {
    if (CanvasManager* hub = CanvasManager::Instance) hub->nextlevelInWin();
    Show(loseandwin, true);
    Show(selectLevel, true);
    Show(animEndGame, false);
    gameObject().SetActive(false);
}

void LoseManager::Skip() {
    if (!API::Instance) {
        qe::Log("lose popup: no ads facade, skipping by video cannot be offered");
        return;
    }
    qe::Ref<LoseManager> self(this);
    API::Instance->ShowVideo([self] {
        if (LoseManager* lose = self.Get()) lose->Skipped();
    });
}

// Runs after the skip video. The hub's progress step is stored first, then the map is shown, and
// the next level starts only if its gate is open.
void LoseManager::Skipped() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub) return;
    auto& h = CanvasManager::hooks();
    {
        qe::Prefs::Group skip;
        hub->getlevel();
        hub->nextlevelInWin();
    }
    Show(selectLevel, true);
    // No gate hook counts as open. indexLevel was copied when the popup opened, so the question is
    // about the level after the lost one: losing index 19 asks about 20.
    const bool open = !h.gateOpen || h.gateOpen(indexLevel + 1);
    // The hook's second argument means blocked, hence the negation. With a closed gate the player
    // stays on the map.
    if (h.mapMoveOn) h.mapMoveOn(indexLevel, !open);
    if (open) hub->PlayLevelForSkip();
    Show(popupReLive, false);
    Show(loseandwin, true);
    Show(animEndGame, false);
    gameObject().SetActive(false);
    if (EventController::Instance)
        EventController::Instance->LogShow_SkipButton(hub->indexlevel, "Popup_Lose");
}

void LoseManager::showInter() {
    // A missing setting reads as 0, so the interstitial appears only where the value has been
    // stored as 1.
    if (API::Instance && Pref(Keysave::config_showfull_each_action) == 1) API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
