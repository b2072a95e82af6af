#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quillo {

// Calls a registered operation ("Type", "Operation") on the first active
// component of that type, by name. Used where one element reaches another
// that a level may not contain; a missing component or operation skips the
// call and returns false.
bool CallIfPresent(const std::string& type, const std::string& op, const nlohmann::json& args = nlohmann::json::array());

}  // namespace quillo
