#pragma once
#include <string>

#include "platform/core/math.hpp"

namespace quillo {

// Number formats and the affordable look shared by the shop's rows.
class ShopText final {
public:
    // A price as a plain decimal number: 200 -> "200", 99.5 -> "99.5".
    static std::string Decimal(double value);
    static constexpr qe::Color kPrice{1, 1, 1, 1};
    static constexpr qe::Color kShort{1.0f, 0.604f, 0.541f, 1};  // red_light: the wallet is short
};

}  // namespace quillo
