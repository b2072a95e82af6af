#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qe {

// Synthesised clips rendered ahead of time, so no sound is ever synthesised
// while a frame waits. The build renders every definition of
// assets/audio/sounds.json into a folder as WAV files with an index of each
// definition's fingerprint; a clip whose definition changed since (or a
// folder that is missing) falls back to synthesising it.
class BakedSounds final {
public:
    // The QUILLO_SOUNDS environment variable, else the build's folder, else empty.
    static std::string Dir();
    // Changes whenever anything in the definition changes.
    static uint64_t Fingerprint(const nlohmann::json& def);
    // Renders every definition into dir (created when missing); false with a log line on failure.
    static bool Bake(const std::string& dir);
    // The baked samples of that definition; false when none match it.
    static bool Read(const std::string& name, const nlohmann::json& def, std::vector<int16_t>& out);
};

}  // namespace qe
