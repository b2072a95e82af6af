#pragma once
#include <string>

#include "platform/core/type_registry.hpp"

namespace quillo {

// One hint offer of the shop: hints given for whole coins.
struct PriceHind {
    int Hind = 0;
    int Coin = 0;
    std::string icon;
    static void Describe(qe::RecordDescriber<PriceHind>& d) {
        d.Field("Hind", &PriceHind::Hind).Field("Coin", &PriceHind::Coin).Field("icon", &PriceHind::icon);
    }
};

}  // namespace quillo
