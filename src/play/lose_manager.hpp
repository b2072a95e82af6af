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

// The lose popup: with hearts left it offers replay, skip by video and the
// map; with none, 5 hearts for 1000 coins or 3 for a video.
class LoseManager final : public qe::Component {
public:
    static constexpr float kRevealAt = 1.0f;
    static constexpr int kHeartsPrice = 1000, kHeartsForCoins = 5;
    static constexpr int kShopCoinsTab = 1, kThisScene = 3, kShopScene = 2;

    // Scene wiring.
    qe::Ref<qe::Text> TXTindexLevel, txtCoinBuyHeathInLose, GetHeath_Reward,
        txtHearts;  // txtHearts: hearts left
    qe::Ref<qe::GameObject> animEndGame, loseandwin, popupReLive, popupNonHeath, selectLevel, UiControll,
        gameplay_ui;
    std::vector<qe::Ref<qe::GameObject>> ibject;
    qe::Ref<qe::Image> CharDarivo1, CharDarivo2;  // the hero's portrait on each panel
    float t = 10;                                 // frames of an item's pop-in growth

    // State.
    int indexLevel = 0, heathCount = 0;

    void OnEnable() override;

    void replay();
    void BuyHeathByCoin();
    void GetHeathByReward();
    void Skip();
    void BtnOnselectLevel();
    void showInter();
    void showib_2();

    static void Describe(qe::Describer<LoseManager>& d);

private:
    qe::Sequence Reveal();
    void ShowNoHearts();
    void Close();
    void Restart();
    void Skipped();
};

}  // namespace quillo
