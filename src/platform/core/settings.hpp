#pragma once
#include <nlohmann/json.hpp>
#include <string>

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
};

}  // namespace qe
