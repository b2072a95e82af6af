#pragma once
#include <string_view>

namespace qe {

// The standard event and parameter names of our analytics SDK. A phone SDK
// that replaces the sink maps these onto its own constants.
struct AnalyticsNames final {
    static constexpr std::string_view kEventLogin = "login";
    static constexpr std::string_view kEventLevelStart = "level_start";
    static constexpr std::string_view kEventLevelEnd = "level_end";

    static constexpr std::string_view kParamValue = "value";
    static constexpr std::string_view kParamCurrency = "currency";
    static constexpr std::string_view kParamLevel = "level";
    static constexpr std::string_view kParamSuccess = "success";
};

}  // namespace qe
