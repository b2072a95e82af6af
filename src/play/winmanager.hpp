#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Text;
class Image;
}  // namespace qe

namespace quillo {

// The win popup: the end animation, the stars of the run landing on the
// panel, the coin reward (doubled by a rewarded video), the interstitial and
// the three exit buttons, on one fixed timeline.
class Winmanager final : public qe::Component {
public:
    static constexpr float kEndAnimationAt = 1.0f, kPanelAt = 4.0f;
    static constexpr float kStarsWait = 0.33f, kStarNextDelay = 0.05f, kStarBigScale = 2.5f;
    static constexpr float kSparkleAfter = 0.09f, kStarShrink = 0.125f;
    static constexpr float kPaperWait = 0.6f, kClaimWait = 0.31f, kButtonsWait = 1.0f, kButtonStep = 0.15f;

    // Scene wiring.
    qe::Ref<qe::Text> TXTindexLevel, cointxt, txtclaomInWin;
    qe::Ref<qe::GameObject> gb, animEndGame, loseandwin, selectLevel, calim, effect, effectpaper, UiControll;
    std::vector<qe::Ref<qe::GameObject>> L_starUI, L_btn, l_effect;
    qe::Ref<qe::Image> CharDarivo;  // the hero's portrait, in the selected skin

    // State.
    int totalstarInGameFirst = 0, totalstarInGame = 0, getstarIngame = 0, coin = 0, indexLevel = 0;
    int indexTempStar = 0;
    float timedelayStarAnim = 0;
    bool setClaim = false;  // the coins of this win are in the wallet
    bool claimed = false;   // the video doubled them
    bool flown = false;     // the coins flew to the wallet
    bool recorded = false;  // stars, coins and progress of this win are stored

    void Awake() override;
    void OnEnable() override;

    void nextlevel();
    void onSelect();
    void replay();
    void claimCoin();
    void showInter();

    static void Describe(qe::Describer<Winmanager>& d);

private:
    qe::Sequence Timeline();
    qe::Sequence RevealStar(int i);
    qe::Sequence PaperStep();
    qe::Sequence ButtonsStep();
    void Record();
    void getcoin();
    void Leave();
    void Claimed();
    qe::Ref<qe::Image> Bg;
};

}  // namespace quillo
