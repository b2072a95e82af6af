#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qe {

// Where the game's data files live: assets/ next to the sources at build
// time, or QUILLO_ASSETS (environment) for an installed copy.
std::string AssetRoot();
void SetAssetRoot(const std::string& dir);
std::string AssetPath(const std::string& relative);

// Project settings: assets/settings.json with an optional override file whose
// objects are merged key by key (--settings).
class Settings {
public:
    static const nlohmann::json& Get();
    // Reloads from the asset root and the override; false with a log line when a file is broken.
    static bool Load(const std::string& overrideFile = {});
    // Section (an object) or an empty object.
    static const nlohmann::json& Section(const std::string& name);
    static void SetForTest(nlohmann::json j);
    // The shipped settings with an override's text merged in, then every known
    // setting checked for its type and range: a bad one is replaced by its
    // default with one warning. `base` is checked the same way.
    static nlohmann::json Merge(nlohmann::json base, std::string_view overrideText, const std::string& label);
    static void Check(nlohmann::json& settings);
};

}  // namespace qe
