#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qe {

// The one way JSON from outside the program (remote values, settings, levels,
// scenes, prefabs, driver scripts, consent and notification files) is read.
// The nesting depth is checked on the raw text before anything is built, so
// a hostile document can overflow neither the parser, the copy, the merge
// nor the dump; text that is not UTF-8 is refused as well.
class JsonReader final {
public:
    static constexpr int kMaxDepth = 128;
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    // False when refused. The reason, starting with `label`, goes to `err`
    // when given, else to the log as one line.
    static bool Parse(std::string_view text, const std::string& label, nlohmann::json& out,
                      std::string* err = nullptr, int maxDepth = kMaxDepth);
    static bool ParseFile(const std::string& path, const std::string& label, nlohmann::json& out,
                          std::string* err = nullptr, int maxDepth = kMaxDepth);
    // Deepest bracket nesting outside strings, counting stops past `stopAbove`.
    static int Depth(std::string_view text, int stopAbove);
};

}  // namespace qe
