/*
 * Serves sound definitions out of one JSON object held in a static. Find and Names both go through
 * Defs, which parses the file when nothing is loaded, the asset root has changed or Reload has
 * cleared the flag. A failed read leaves an empty object, so lookups then find nothing.
 */
#include "platform/audio/sound_bank.hpp"

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {

struct BankState {
    bool loaded = false;
    std::string root;
    nlohmann::json defs = nlohmann::json::object();
};

BankState& State() {
    static BankState s;
    return s;
}

const nlohmann::json& Defs() {
    BankState& s = State();
    if (s.loaded && s.root == AssetRoot()) return s.defs;
    // Set before reading, so a missing or broken file is logged once instead of on each lookup.
    s.loaded = true;
    s.root = AssetRoot();
    s.defs = nlohmann::json::object();
    const std::string path = AssetPath("audio/sounds.json");
    std::ifstream in(path);
    if (!in) {
        LogError("audio: cannot open sound definitions " + path);
        return s.defs;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        if (j.is_object())
            s.defs = std::move(j);
        else
            LogError("audio: " + path + " must hold an object of named definitions");
    } catch (const std::exception& e) {
        LogError("audio: " + path + " is not valid JSON: " + e.what());
    }
    return s.defs;
}

bool IsComment(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

}  // namespace

const nlohmann::json* SoundBank::Find(const std::string& name) {
    if (IsComment(name)) return nullptr;
    const nlohmann::json& d = Defs();
    auto it = d.find(name);
    // Points into the cached object, so it must not be kept past the next read of the file.
    return it == d.end() ? nullptr : &*it;
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Defs().items())
        if (!IsComment(k)) out.push_back(k);
    return out;  // nlohmann objects iterate in key order
}

void SoundBank::Reload() {
    // The old definitions stay in memory until the next use replaces them.
    State().loaded = false;
}

}  // namespace qe
