/*
 * Runs the popup in which a player pays stars to open the gate before the newest level. OnEnable
 * resets it, then setValue compares the wallet with the price and shows either the open button or
 * the offers. A video or coin purchase adds stars and calls setValue again, so the popup moves on
 * to the open button once the wallet suffices. oPEN spends the stars, saves the gate's flag,
 * updates the map and hides the popup.
 */
#include "map/open_gate.hpp"

#include "map/select_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

namespace {
constexpr float kPanelDelay = 0.5f;
constexpr float kOfferDelay = 0.5f;
constexpr float kOfferStep = 0.1f;

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
}  // namespace

void OpenGate::Describe(qe::Describer<OpenGate>& d) {
    d.Field("PopUp", &OpenGate::PopUp)
        .Field("txtStar", &OpenGate::txtStar)
        .Field("txtStarUnlockCoin", &OpenGate::txtStarUnlockCoin)
        .Field("starToBuy", &OpenGate::starToBuy)
        .Field("posStar", &OpenGate::posStar)
        .Field("contentMap", &OpenGate::contentMap)
        .Field("limitStar", &OpenGate::limitStar)
        .Field("tempCoin", &OpenGate::tempCoin)
        .Field("tempStar", &OpenGate::tempStar)
        .Field("lbtn", &OpenGate::lbtn)
        .Field("indexBtn", &OpenGate::indexBtn)
        .Field("open_gATE", &OpenGate::open_gATE)
        .Field("valFirst", &OpenGate::valFirst)
        .Op("setValue", &OpenGate::setValue)
        .Op("oPEN", &OpenGate::oPEN)
        .Op("videoGetStar", &OpenGate::videoGetStar)
        .Op("coinGetStar", &OpenGate::coinGetStar)
        .Op("close", &OpenGate::close)
        .Op("showInter", &OpenGate::showInter);
}
QE_REGISTER_COMPONENT(OpenGate, "OpenGate");

void OpenGate::OnEnable() {
    // Each opening starts from 0, which tells setValue that the offers have not been revealed yet.
    valFirst = 0;
    Show(PopUp, false);
    StartSequence(RevealPanel());
}

qe::Sequence OpenGate::RevealPanel() {
    co_await qe::WaitSeconds(kPanelDelay);
    Show(PopUp, true);
}

// Works out the whole state from the wallet: with 12 needed and 9 owned the text is "9/12",
// starToBuy is 3 and the coin price is three times coinInOpenGate. With enough stars starToBuy is
// 0 or less, which coinGetStar refuses.
void OpenGate::setValue(int needed) {
    tempStar = qe::Prefs::GetInt(Keysave::walletstar, 0);
    tempCoin = qe::Prefs::GetInt(Keysave::coin, 0);
    limitStar = needed;
    if (qe::Text* t = txtStar.Get()) t->SetText(std::to_string(tempStar) + "/" + std::to_string(limitStar));
    starToBuy = limitStar - tempStar;
    if (qe::Text* t = txtStarUnlockCoin.Get())
        t->SetText(std::to_string(Keysave::coinInOpenGate * starToBuy));
    // A reveal still running from an earlier call shares indexBtn, so it has to stop before the
    // index goes back to 0.
    StopSequence(reveal_);
    indexBtn = 0;
    if (tempStar < limitStar) {
        Show(open_gATE, false);
        // Once the offers have begun to appear, a refresh that still finds too few stars leaves
        // them up instead of hiding them and starting again.
        if (valFirst == 0) {
            for (auto& b : lbtn) Show(b, false);
            reveal_ = StartSequence(RevealOffers());
        }
    } else {
        Show(open_gATE, true);
        for (auto& b : lbtn) Show(b, false);
    }
}

// The buttons come in one at a time, the first about 0.6 s after setValue, the next at 0.7 s, then
// 0.8 s.
qe::Sequence OpenGate::RevealOffers() {
    co_await qe::WaitSeconds(kOfferDelay);
    ++valFirst;
    while (indexBtn < int(lbtn.size())) {
        co_await qe::WaitSeconds(kOfferStep);
        Show(lbtn[size_t(indexBtn)], true);
        ++indexBtn;
    }
}

void OpenGate::oPEN() {
    // The gate opened is the one before the saved newest level; LockGate::click lets only that
    // gate bring up the popup, so the price in limitStar belongs to it.
    const int g = qe::Prefs::GetInt(Keysave::level, 0);
    CanvasManager* hub = CanvasManager::Instance;
    SelectMap* map = SelectMap::Instance;
    // Spending needs the wallet: without it, or short of stars, nothing is opened.
    if (!hub || qe::Prefs::GetInt(Keysave::walletstar, 0) < limitStar) return;
    Show(open_gATE, false);
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundStarOpenGate);
    {
        // The opened gate and the spent stars reach the disk together.
        qe::Prefs::Group purchase;
        qe::Prefs::SetInt(Keysave::UnlockGate(g), 1);
        hub->SetStar(-limitStar);
    }
    if (map) {
        // The map is updated after the flag is saved, because nodes and gates read it from Prefs
        // to decide whether they are open.
        map->unlockLevelInMap(g);
        map->checkLevelInMap(g - 1);
    }
    gameObject().SetActive(false);
}

void OpenGate::videoGetStar() {
    if (!API::Instance) {
        qe::Log("gate: no ads facade, no video to watch");
        return;
    }
    // The video ends some time later, when the popup may be gone, so the callback holds a Ref and
    // checks it instead of capturing this.
    qe::Ref<OpenGate> self(this);
    API::Instance->ShowVideo([self] {
        OpenGate* g = self.Get();
        if (!g || !CanvasManager::Instance) return;
        CanvasManager::Instance->SetStar(Keysave::videoGetStarInGate);
        g->setValue(g->limitStar);
    });
}

void OpenGate::coinGetStar() {
    CanvasManager* hub = CanvasManager::Instance;
    if (!hub || starToBuy <= 0) return;
    const int price = Keysave::coinInOpenGate * starToBuy;
    // Both the coins read by setValue and the hub's present total must cover the price. If either
    // falls short, the error sound plays and the popup closes with nothing spent.
    if (tempCoin < price || hub->totalcoin < price) {
        qe::Log("gate: " + std::to_string(price) + " coins needed for " + std::to_string(starToBuy) +
                " stars, " + std::to_string(hub->totalcoin) + " owned");
        if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundBtnBuyError);
        gameObject().SetActive(false);
        return;
    }
    {
        qe::Prefs::Group purchase;
        hub->SetCoin(-price);
        hub->SetStar(starToBuy);
    }
    // Works out starToBuy again from the new wallet; left at its old value, it would let another
    // press charge for the same stars.
    setValue(limitStar);
}

void OpenGate::close() {
    gameObject().SetActive(false);
}

void OpenGate::showInter() {
    // Defaults to 1, so the ad is asked for unless the setting has been saved as something else.
    if (qe::Prefs::GetInt(Keysave::config_showfull_each_action, 1) == 1 && API::Instance)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
