#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillo {

// What every level template must be: a LevelManager on its root listing at
// most three stars, a hero, a treasure, only the game's tags, and a file the
// template loader accepts (no dangling reference, no unknown field).
class LevelContract final {
public:
    static std::vector<std::string> CheckFile(const std::string& path);
    static std::vector<std::string> Check(const nlohmann::json& doc, const std::string& label);
    static bool KnownTag(const std::string& tag);
};

}  // namespace quillo
