#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace qe {

// A sound held in memory as 16-bit stereo PCM at 44100 Hz.
class AudioClip final {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, std::string source);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Cached by name: assets/audio/<name>.wav or .ogg when that file exists (a file
    // that does not decode falls back to the definition), else synthesised from
    // assets/audio/sounds.json. Null, logged once per name, when there is neither.
    // Pointers stay valid until ClearCache, the asset root changes, or Create
    // replaces that name.
    static AudioClip* Load(const std::string& name);
    // Loads every defined clip into the cache (start-up), so none is read or
    // synthesised when it first plays. Returns how many are ready.
    static int PreloadAll();
    // Puts a clip made in code into the cache under that name.
    static AudioClip* Create(const std::string& name, std::vector<int16_t> samples);
    // Stops everything that plays and empties the cache.
    static void ClearCache();
    // Frees the mixer's view of every clip (the device is closing); PCM stays.
    static void ReleaseChunks();

    const std::string& name() const { return name_; }
    // The file it came from, or "synth" / "code".
    const std::string& source() const { return source_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frames() const { return samples_.size() / 2; }
    float duration() const;

    // The same sound resampled to play `pitch` times faster (0.1..4, steps of 0.01),
    // made once and kept with this clip.
    AudioClip* Pitched(float pitch);
    // The mixer chunk, made on first use; null while no device is open or the clip is empty.
    Mix_Chunk* Chunk();

private:
    static AudioClip* Decode(const std::string& name, AudioClip* into);
    void FreeChunks();
    std::string name_;
    std::string source_;
    std::vector<int16_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
    bool awaitingDevice_ = false;  // an .ogg met while silent: only the mixer decodes it
    std::map<int, std::unique_ptr<AudioClip>> pitched_;
};

}  // namespace qe
