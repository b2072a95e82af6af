#pragma once
#include <string>
#include <vector>

#include "economy/list_item_skin_char_map.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

class ItemSkinAds;
class ItemUseSkin;

// The map's skin screen: the owned skins of one character to put on, a
// character carousel, and the 24-hour video loans.
class SkinInMap final : public qe::Component {
public:
    static SkinInMap* Instance;

    int IndexMain = 0;
    std::vector<qe::Ref<ItemUseSkin>> Total_skimItem;
    std::vector<ListitemSkinCharMap> itemSkin;
    std::vector<int> choiceSkin;
    std::vector<qe::Ref<qe::GameObject>> L_layer;
    std::vector<qe::Ref<qe::SkeletonAnimation>> l_Skin;
    qe::Ref<qe::SkeletonAnimation> skinSkeleton;
    qe::Ref<qe::GameObject> imgMain_0, imgMain_1, MainFirst, MainSec, ViewListSkin;
    std::vector<std::string> L_Name;
    qe::Ref<qe::Text> name;
    qe::Ref<qe::GameObject> Map;
    std::vector<qe::Ref<qe::GameObject>> L_btn;
    // The video-loan offers, one per character (IndexMain set in the template).
    std::vector<qe::Ref<ItemSkinAds>> adsItems;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void checkItemSkin();
    void checkChoiceSkinIndex();
    void chooseMainInShopSkin();
    void setSkinChar(qe::GameObject* parent);
    void SelectSkin(int val);
    void Next(int val);
    void back();
    void showInter();
    static void Describe(qe::Describer<SkinInMap>& d);

private:
    void ShowMap(bool on);
    // Shows the loan offer of the character on screen and loads its timer.
    void CheckAds();
    bool carouselMoving_ = false;
};

}  // namespace quillo
