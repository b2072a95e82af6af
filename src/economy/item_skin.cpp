/*
 * Sells one skin of one character for coins or stars. The card is filled by setText, which also
 * stores the prices that the affordability check and the purchase use later. Both buy handlers go
 * through Buy, which takes the payment, records the skin as owned and worn, ends a loan of that
 * skin, and then announces the result with a sound and the reward popup.
 */
#include "economy/item_skin.hpp"

#include "economy/pop_up_complite_buy.hpp"
#include "economy/shop_manager.hpp"
#include "economy/shop_text.hpp"
#include "economy/skin_wardrobe.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ItemSkin, "ItemSkin");

void ItemSkin::Describe(qe::Describer<ItemSkin>& d) {
    d.Field("IndexSkin", &ItemSkin::IndexSkin)
        .Field("IndexMain", &ItemSkin::IndexMain)
        .Field("BtnBuyCoin", &ItemSkin::BtnBuyCoin)
        .Field("BtnBuyStar", &ItemSkin::BtnBuyStar)
        .Field("txtPriceCoin", &ItemSkin::txtPriceCoin)
        .Field("txtPriceStar", &ItemSkin::txtPriceStar)
        .Field("priceCoin", &ItemSkin::priceCoin)
        .Field("priceStar", &ItemSkin::priceStar)
        .Field("Item", &ItemSkin::Item)
        .Field("figure", &ItemSkin::figure)
        .Op("BuyCoin", &ItemSkin::BuyCoin)
        .Op("BuyStar", &ItemSkin::BuyStar)
        .Op("SelectSkin", &ItemSkin::SelectSkin);
}

void ItemSkin::ShowBuyButtons(bool on) {
    if (qe::Button* b = BtnBuyCoin.Get()) b->gameObject().SetActive(on);
    if (qe::Button* b = BtnBuyStar.Get()) b->gameObject().SetActive(on);
}

// IndexMain and IndexSkin must be set before this call, since they decide whether the buy buttons
// show.
void ItemSkin::setText(int coin, int star, const std::string& picture) {
    if (!Item) Item.Reset(gameObject().GetComponent<qe::Image>());
    if (qe::Image* img = Item.Get()) img->SetSprite(picture);
    priceCoin = coin;
    priceStar = star;
    if (qe::Text* t = txtPriceCoin.Get()) t->SetText(ShopText::Decimal(coin));
    if (qe::Text* t = txtPriceStar.Get()) t->SetText(ShopText::Decimal(star));
    // A loan sets the same owned key as a purchase, so ownership alone is not enough to hide the
    // buttons: a skin that is only lent must stay for sale.
    ShowBuyButtons(!SkinWardrobe::Owns(IndexMain, IndexSkin) || SkinWardrobe::Trial(IndexMain) == IndexSkin);
}

// Compares against the prices kept by setText, so it belongs after it. An exact balance is enough:
// with a price of 100, 100 coins stay bright and 99 dim the button.
void ItemSkin::SetAffordable(int coins, int stars) {
    auto look = [](qe::Button* b, qe::Text* price, bool yes) {
        if (b)
            if (auto* face = b->gameObject().GetComponent<qe::Image>())
                face->SetColor(yes ? qe::Color{1, 1, 1, 1} : qe::Color{0.62f, 0.62f, 0.62f, 1});
        if (price) price->SetColor(yes ? ShopText::kPrice : ShopText::kShort);
    };
    look(BtnBuyCoin.Get(), txtPriceCoin.Get(), coins >= priceCoin);
    look(BtnBuyStar.Get(), txtPriceStar.Get(), stars >= priceStar);
}

void ItemSkin::ShowFigure(const std::string& dataName) {
    if (qe::SkeletonAnimation* f = figure.Get()) SkinWardrobe::Dress(*f, dataName, IndexSkin);
}

void ItemSkin::BuyCoin() {
    Buy(false);
}

void ItemSkin::BuyStar() {
    Buy(true);
}

// Without a ShopManager nothing happens, not even the error sound. A refused payment leaves before
// any skin key is written.
void ItemSkin::Buy(bool withStars) {
    ShopManager* shop = ShopManager::Instance;
    AudioManager* audio = AudioManager::Instance;
    if (!shop) return;
    const int m = IndexMain, s = IndexSkin;
    {
        // The payment and the skin are one change: a kill between them must
        // never leave the wallet paid and the skin missing.
        qe::Prefs::Group one;
        const bool paid = withStars ? shop->BuybyStar(priceStar) : shop->BuybyCoin(priceCoin);
        if (!paid) {
            if (audio) audio->PlaySound(audio->soundBtnBuyError);
            return;
        }
        qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, s), 1);
        qe::Prefs::SetInt(Keysave::SkinKey(m), s);
        // Clearing the loan keys matters because the end of a loan, or the start of another one,
        // takes the owned flag away from the lent skin.
        if (SkinWardrobe::Trial(m) == s) {
            // Bought outright: the video loan of this skin ends, the skin stays.
            qe::Prefs::SetInt(Keysave::SkinAdsKey(m), 0);
            qe::Prefs::SetFloat(Keysave::TimeSkinAdsKey(m), 0.f);
            qe::Prefs::SetInt(Keysave::ProcessSkinKey(m), 0);
        }
    }
    // The group closes with the block above, so sound, selection and popup follow only once all
    // the purchase's writes are made.
    if (audio) audio->PlaySound(audio->soundBtnBuyCompl);
    ShowBuyButtons(false);
    SelectSkin();
    // The picture comes from the card itself, and stays empty if the card has no Image.
    std::string picture;
    if (qe::Image* img = Item.Get()) picture = img->sprite;
    PopUpCompliteBuy::showPopup().Invoke(1, picture, typeGit::Character);
}

void ItemSkin::SelectSkin() {
    if (ShopManager* shop = ShopManager::Instance) shop->SelectSkin(IndexSkin);
}

}  // namespace quillo
