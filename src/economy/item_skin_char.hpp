#pragma once
#include <string>

#include "platform/core/type_registry.hpp"

namespace quillo {

// One skin for sale: its picture and its two prices.
struct itemSkinChar {
    std::string Icon;
    int PriceCoin = 0;
    int PriceStar = 0;
    static void Describe(qe::RecordDescriber<itemSkinChar>& d) {
        d.Field("Icon", &itemSkinChar::Icon)
            .Field("PriceCoin", &itemSkinChar::PriceCoin)
            .Field("PriceStar", &itemSkinChar::PriceStar);
    }
};

}  // namespace quillo
