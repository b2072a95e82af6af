#include "platform/core/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qe {

std::string FloatText::Shortest(float v) {
    if (!std::isfinite(v)) return std::to_string(v);
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec == std::errc()) return std::string(buf, end);
    return std::to_string(v);
#else
    return ShortestBySearch(v);
#endif
}

std::string FloatText::ShortestBySearch(float v) {
    if (!std::isfinite(v)) return std::to_string(v);
    // The fewest significant digits that read back (a float needs at most 9),
    // then written out in fixed notation as the standard conversion does.
    char buf[48];
    int n = 0;
    for (int precision = 0; precision <= 8; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*e", precision, double(v));
        if (n > 0 && n < int(sizeof buf) && std::strtof(buf, nullptr) == v) break;
    }
    if (n <= 0 || n >= int(sizeof buf)) return std::to_string(v);
    const std::string sci(buf, size_t(n));
    const size_t e = sci.find('e');
    if (e == std::string::npos) return std::to_string(v);
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exp = std::atoi(sci.c_str() + e + 1);
    const int count = int(digits.size());
    std::string out = negative ? "-" : "";
    if (exp >= count - 1) {
        // A whole number: its exact digits, as long as any shortest form and what the standard conversion
        // writes.
        char whole[48];
        const int w = std::snprintf(whole, sizeof whole, "%.0f", double(v));
        return w > 0 && w < int(sizeof whole) ? std::string(whole, size_t(w)) : std::to_string(v);
    } else if (exp >= 0) {
        out += digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
    } else {
        out += "0." + std::string(size_t(-exp - 1), '0') + digits;
    }
    return out;
}

}  // namespace qe
