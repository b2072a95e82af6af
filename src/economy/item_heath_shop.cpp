/*
 * Fills one shop row with a count and a price, greys it when the wallet falls short, and hands its
 * picture name to whoever shows the purchase. References left unset are skipped.
 */
#include "economy/item_heath_shop.hpp"

#include "economy/shop_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(itemHeathShop, "itemHeathShop");

void itemHeathShop::Describe(qe::Describer<itemHeathShop>& d) {
    d.Field("heath", &itemHeathShop::heath)
        .Field("Price", &itemHeathShop::Price)
        .Field("icon", &itemHeathShop::icon)
        .Op("setText", &itemHeathShop::setText);
}

void itemHeathShop::setText(int valCoinl, float valPrice) {
    if (qe::Text* t = heath.Get()) t->SetText("x" + std::to_string(valCoinl));
    if (qe::Text* t = Price.Get()) t->SetText(ShopText::Decimal(valPrice));
}

// Tints the Image on this very object, not the one in icon. The row stays pressable because only
// colours change.
void itemHeathShop::SetAffordable(bool yes) {
    if (auto* face = gameObject().GetComponent<qe::Image>())
        face->SetColor(yes ? qe::Color{1, 1, 1, 1} : qe::Color{0.62f, 0.62f, 0.62f, 1});
    if (qe::Text* t = Price.Get()) t->SetColor(yes ? ShopText::kPrice : ShopText::kShort);
}

// Gives an empty string when no icon is set, so callers must accept a missing picture name.
std::string itemHeathShop::Picture() const {
    const qe::Image* i = icon.Get();
    return i ? i->sprite : std::string();
}

}  // namespace quillo
