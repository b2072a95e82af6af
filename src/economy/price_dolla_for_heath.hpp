#pragma once
#include "platform/core/type_registry.hpp"

namespace quillo {

// One heart offer of the shop: hearts given for a price in coins. The price
// may carry a fraction; it is compared as written and paid in whole coins.
struct PriceDollaForHeath {
    int Heath = 0;
    float Dolla = 0;
    static void Describe(qe::RecordDescriber<PriceDollaForHeath>& d) {
        d.Field("Heath", &PriceDollaForHeath::Heath).Field("Dolla", &PriceDollaForHeath::Dolla);
    }
};

}  // namespace quillo
