#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

// One skin for sale on the shop's skins tab, for coins or for stars.
class ItemSkin final : public qe::Component {
public:
    int IndexSkin = 0, IndexMain = 0;
    qe::Ref<qe::Button> BtnBuyCoin, BtnBuyStar;
    qe::Ref<qe::Text> txtPriceCoin, txtPriceStar;
    int priceCoin = 0, priceStar = 0;
    qe::Ref<qe::Image> Item;
    qe::Ref<qe::SkeletonAnimation> figure;  // the skin worn by the character, animated

    void setText(int coin, int star, const std::string& picture);
    void BuyCoin();
    void BuyStar();
    void SelectSkin();
    // Dims the buy button the wallet cannot pay (pressing it still answers,
    // with the error sound).
    void SetAffordable(int coins, int stars);
    // Shows skin IndexSkin on the card's figure of the character `dataName`.
    void ShowFigure(const std::string& dataName);
    static void Describe(qe::Describer<ItemSkin>& d);

private:
    void Buy(bool withStars);
    void ShowBuyButtons(bool on);
};

}  // namespace quillo
