/*
 * Fills one shop row with a count and a price and recolours it to match what the wallet can pay.
 * Each widget is optional, and an unset one is passed over.
 */
#include "economy/item_hind_shop.hpp"

#include "economy/shop_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(itemHindShop, "itemHindShop");

void itemHindShop::Describe(qe::Describer<itemHindShop>& d) {
    d.Field("Hind", &itemHindShop::Hind)
        .Field("Price", &itemHindShop::Price)
        .Field("Icon", &itemHindShop::Icon)
        .Op("setText", &itemHindShop::setText);
}

void itemHindShop::setText(int valCoinl, float valPrice) {
    if (qe::Text* t = Hind.Get()) t->SetText("x" + std::to_string(valCoinl));
    if (qe::Text* t = Price.Get()) t->SetText(ShopText::Decimal(valPrice));
}

// Changes colours only: white restores the face on this object, grey dims it, and the price
// switches between the two ShopText colours.
void itemHindShop::SetAffordable(bool yes) {
    if (auto* face = gameObject().GetComponent<qe::Image>())
        face->SetColor(yes ? qe::Color{1, 1, 1, 1} : qe::Color{0.62f, 0.62f, 0.62f, 1});
    if (qe::Text* t = Price.Get()) t->SetColor(yes ? ShopText::kPrice : ShopText::kShort);
}

// Reads the sprite name from Icon at the time of the call; without an Icon the result is empty.
std::string itemHindShop::Picture() const {
    const qe::Image* i = Icon.Get();
    return i ? i->sprite : std::string();
}

}  // namespace quillo
