#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace qe {

// One named event parameter: a string, an integer or a real number.
struct AnalyticsParam {
    using Value = std::variant<std::string, int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParam(std::string_view n, std::string_view v) : name(n), value(std::string(v)) {}
    AnalyticsParam(std::string_view n, const char* v) : name(n), value(std::string(v ? v : "")) {}
    AnalyticsParam(std::string_view n, const std::string& v) : name(n), value(v) {}
    // bool is left out on purpose: the game sends "True"/"False" as text.
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    AnalyticsParam(std::string_view n, T v) : name(n), value(int64_t(v)) {}
    template <class T>
        requires std::is_floating_point_v<T>
    AnalyticsParam(std::string_view n, T v) : name(n), value(double(v)) {}
};

}  // namespace qe
