#include "platform/core/settings.hpp"

#include <cstdlib>
#include <fstream>

#include "platform/core/log.hpp"

namespace qe {
namespace {
std::string& Root() {
    static std::string root = [] {
        if (const char* env = std::getenv("QUILLO_ASSETS"); env && *env) return std::string(env);
#ifdef QUILLO_ASSETS_DIR
        return std::string(QUILLO_ASSETS_DIR);
#else
        return std::string("assets");
#endif
    }();
    return root;
}
nlohmann::json& Data() {
    static nlohmann::json data = nlohmann::json::object();
    return data;
}
bool gLoaded = false;

bool ReadJson(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) {
        LogError("settings: cannot open " + path);
        return false;
    }
    try {
        out = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        LogError("settings: " + path + " is not valid JSON: " + e.what());
        return false;
    }
    if (!out.is_object()) {
        LogError("settings: " + path + " must hold a JSON object");
        return false;
    }
    return true;
}
}  // namespace

std::string AssetRoot() { return Root(); }
void SetAssetRoot(const std::string& dir) { Root() = dir; }
std::string AssetPath(const std::string& relative) { return Root() + "/" + relative; }

bool Settings::Load(const std::string& overrideFile) {
    gLoaded = true;
    nlohmann::json base;
    bool ok = ReadJson(AssetPath("settings.json"), base);
    if (!ok) base = nlohmann::json::object();
    if (!overrideFile.empty()) {
        nlohmann::json over;
        if (ReadJson(overrideFile, over)) base.merge_patch(over);
        else ok = false;
    }
    Data() = std::move(base);
    return ok;
}

const nlohmann::json& Settings::Get() {
    if (!gLoaded) Load();
    return Data();
}

const nlohmann::json& Settings::Section(const std::string& name) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& d = Get();
    auto it = d.find(name);
    return it != d.end() && it->is_object() ? *it : empty;
}

void Settings::SetForTest(nlohmann::json j) {
    gLoaded = true;
    Data() = std::move(j);
}

}  // namespace qe
