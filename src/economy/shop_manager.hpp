#pragma once
#include <string>
#include <vector>

#include "economy/list_item_skin_char.hpp"
#include "economy/price_dolla_for_heath.hpp"
#include "economy/price_hind.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

class ItemSkin;
class itemHeathShop;
class itemHindShop;

// The shop scene: wallet copies read when it opens and written back on every
// payment, its own heart countdown, the heart and hint offers, and the skins
// tab (tab 3) with its character carousel.
class ShopManager final : public qe::Component {
public:
    static ShopManager* Instance;
    static constexpr int kSkinsTab = 3;
    static constexpr float kTabTween = 0.4f;

    // Tabs.
    int indextab = 0;
    std::vector<qe::Ref<qe::GameObject>> L_tabBtn, L_tab;
    std::vector<std::string> nameTab;
    qe::Ref<qe::Text> txtnameTab;
    qe::Ref<qe::GameObject> HeaderTab, goTextChar;
    std::string tabOnSprite, tabOffSprite;  // the chosen tab button's face and the others'
    // Wallet copies.
    int heath = 0, totalcoin = 0, totalStar = 0, hind = 0;
    qe::Ref<qe::Text> txtHeath, txtTtalCoin, txtStar, txtHind;
    bool setTimeHeath = false;
    float timeHeath = 0;
    qe::Ref<qe::Text> txtTimeCountDown;
    // Offers.
    std::vector<PriceDollaForHeath> PriceHeath;
    std::vector<qe::Ref<itemHeathShop>> TabPriceHeath;
    std::vector<quillo::PriceHind> PriceHind;
    std::vector<qe::Ref<itemHindShop>> TabPriceHind;
    // Skins tab.
    int IndexMain = 0;
    std::vector<std::string> L_Name;
    qe::Ref<qe::Text> NameChar;
    std::vector<ListitemSkinChar> itemSkin;
    std::vector<qe::Ref<ItemSkin>> skimItem;
    std::vector<qe::Ref<qe::GameObject>> L_layer;
    std::vector<qe::Ref<qe::SkeletonAnimation>> l_Skin;
    qe::Ref<qe::SkeletonAnimation> skinPreview;
    qe::Ref<qe::GameObject> imgMain_0, imgMain_1, MainFirst, MainSec, ViewListSkin;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void chooseBtnTAB(int val);
    void getHeath(int val);
    void getHind(int val);
    bool BuybyCoin(int coin);
    bool BuybyStar(int star);
    void getHeaathTime(int val);
    void OnMainMenu();
    void checkTimeOut();
    void onSoundChoice();
    void onSoundBack();
    // Skins tab.
    void checkItemSkin();
    void chooseMainInShopSkin();
    void setSkinChar(qe::GameObject* parent);
    void SelectSkin(int val);
    void Next(int val);

    // Dims every offer and skin button the wallet cannot pay for now.
    void RefreshAffordable();
    static void Describe(qe::Describer<ShopManager>& d);

private:
    void ShowTabChrome(int val);
    void ShowWallet();
    bool carouselMoving_ = false;
};

}  // namespace quillo
