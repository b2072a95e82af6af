#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qe {

// The sound definitions of assets/audio/sounds.json (format in synth.hpp).
// Read on first use and again whenever the asset root changes.
class SoundBank final {
  public:
    // The definition of that name, or null.
    static const nlohmann::json* Find(const std::string& name);
    // Every defined name, sorted; "_" keys are comments and left out.
    static std::vector<std::string> Names();
    // Drops what was read, so the next use reads the file again.
    static void Reload();
};

}  // namespace qe
