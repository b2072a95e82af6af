#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Image;
class Text;
}  // namespace qe

namespace quillo {

// A heart offer row of the shop: count, price and the picture the reward popup shows.
class itemHeathShop final : public qe::Component {
public:
    qe::Ref<qe::Text> heath, Price;
    qe::Ref<qe::Image> icon;

    void setText(int valCoinl, float valPrice);
    // Dims the row's buy button while the wallet cannot pay (it still answers,
    // with the not-enough popup).
    void SetAffordable(bool yes);
    std::string Picture() const;
    static void Describe(qe::Describer<itemHeathShop>& d);
};

}  // namespace quillo
