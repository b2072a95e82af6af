#include "economy/shop_text.hpp"

#include <cmath>
#include <cstdio>

namespace quillo {

std::string ShopText::Decimal(double value) {
    if (!std::isfinite(value)) return "?";
    char buf[48];
    // A float price keeps about seven digits; more would print its binary noise.
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

}  // namespace quillo
