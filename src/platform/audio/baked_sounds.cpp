/*
 * Stores synthesised clips on disk as WAV files beside an index that maps each clip name to a hash
 * of its definition. Bake takes the definitions from SoundBank, renders them through Synth and
 * writes both; Read accepts a WAV only when its indexed hash equals that of the definition passed
 * in. The two share one static cache of the parsed index, which Read fills and Bake clears.
 */
#include "platform/audio/baked_sounds.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"

namespace qe {
namespace {

namespace fs = std::filesystem;
constexpr const char* kIndex = "index.json";

// Names become file names inside the baked folder, so separators and ".." are refused to keep the
// joined path there. A name like "a..b" is refused too.
bool SafeName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string Hex(uint64_t v) {
    // Sixteen hex digits and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The index of the folder last asked, read once per folder.
struct IndexCache {
    std::string dir;
    nlohmann::json index = nlohmann::json::object();
};

IndexCache& Indexes() {
    static IndexCache c;
    return c;
}

const nlohmann::json& IndexOf(const std::string& dir) {
    IndexCache& c = Indexes();
    if (c.dir == dir) return c.index;
    // Stored before the file is opened, so a missing or malformed index is remembered as empty
    // rather than read and logged again on each lookup.
    c.dir = dir;
    c.index = nlohmann::json::object();
    std::ifstream in(fs::path(dir) / kIndex);
    if (!in) return c.index;
    // The false turns exceptions off: bad text yields a discarded value, which is no object and
    // ends in the log branch.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object())
        c.index = std::move(j);
    else
        LogError("audio: baked sound index in " + dir + " is not a JSON object; synthesising instead");
    return c.index;
}

}  // namespace

std::string BakedSounds::Dir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QUILLO_SOUNDS"); env && *env) return env;
#ifdef QUILLO_BAKED_SOUNDS_DIR
    return QUILLO_BAKED_SOUNDS_DIR;
#else
    return {};
#endif
}

uint64_t BakedSounds::Fingerprint(const nlohmann::json& def) {
    // FNV-1a over the canonical text: stable across runs and machines.
    uint64_t h = 1469598103934665603ull;
    // Object keys are dumped in sorted order without whitespace, so reordering or reindenting the
    // JSON keeps the hash. Synth's own code is not part of it: after a change there, bake again.
    for (unsigned char ch : def.dump()) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

bool BakedSounds::Bake(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    nlohmann::json index = nlohmann::json::object();
    bool ok = true;
    for (const std::string& name : SoundBank::Names()) {
        const nlohmann::json* def = SoundBank::Find(name);
        if (!def || !SafeName(name)) continue;
        const std::vector<int16_t> pcm = Synth::Render(*def, name);
        if (pcm.empty()) continue;  // logged by the synth; the game logs it again and plays nothing
        if (!Synth::WriteWav((fs::path(dir) / (name + ".wav")).string(), pcm)) {
            ok = false;
            // Without an index entry Read refuses this clip, while the others are still baked.
            continue;
        }
        index[name] = Hex(Fingerprint(*def));
    }
    std::ofstream out(fs::path(dir) / kIndex);
    out << index.dump(1) << "\n";
    // Closing flushes the buffer, so a late write error shows in the test of out below.
    out.close();
    Indexes().dir.clear();  // read again on next use
    if (!out) {
        LogError("audio: cannot write " + (fs::path(dir) / kIndex).string());
        return false;
    }
    return ok;
}

bool BakedSounds::Read(const std::string& name, const nlohmann::json& def, std::vector<int16_t>& out) {
    const std::string dir = Dir();
    if (dir.empty() || !SafeName(name)) return false;
    const nlohmann::json& index = IndexOf(dir);
    auto it = index.find(name);
    // The type check must come before get, which throws on a value that is not a string.
    if (it == index.end() || !it->is_string() || it->get<std::string>() != Hex(Fingerprint(def)))
        return false;
    const std::string path = (fs::path(dir) / (name + ".wav")).string();
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        LogError("audio: baked " + path + " does not load (" + SDL_GetError() + "); synthesising instead");
        return false;
    }
    // The bytes are copied without conversion, so the format must already match what Synth
    // renders.
    const bool ours =
        spec.format == AUDIO_S16SYS && spec.channels == Synth::kChannels && spec.freq == Synth::kRate;
    if (ours) {
        // len counts bytes: 8 bytes are 4 samples, or 2 stereo frames.
        out.resize(len / sizeof(int16_t));
        std::memcpy(out.data(), buf, out.size() * sizeof(int16_t));
    } else {
        LogError("audio: baked " + path + " is not in the game's format; synthesising instead");
    }
    // SDL owns the buffer, so it is freed whether or not it was copied.
    SDL_FreeWAV(buf);
    return ours;
}

}  // namespace qe
