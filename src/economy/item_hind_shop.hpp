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

// A hint offer row of the shop: count, price and the picture the reward popup shows.
class itemHindShop final : public qe::Component {
public:
    qe::Ref<qe::Text> Hind, Price;
    qe::Ref<qe::Image> Icon;

    void setText(int valCoinl, float valPrice);
    void SetAffordable(bool yes);
    std::string Picture() const;
    static void Describe(qe::Describer<itemHindShop>& d);
};

}  // namespace quillo
