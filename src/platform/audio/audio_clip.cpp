/*
 * Turns clip names into 16-bit stereo PCM and keeps the results in one process-wide cache. Load
 * looks there first, and otherwise Decode tries a .wav, an .ogg and then a sound definition. For
 * playback, Pitched makes resampled copies owned by the base clip, and Chunk wraps a clip's
 * samples for the mixer without copying them. Channels must therefore stop before a clip is freed,
 * and chunks must be released before the device closes.
 */
#include "platform/audio/audio_clip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/audio/audio_system.hpp"
#include "platform/audio/baked_sounds.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace qe {
namespace {

struct ClipCache {
    std::string root;
    // A null entry remembers a name that has neither file nor definition, so it is logged once.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
};

// The cache is reached only through here, so a changed asset root is noticed before an old entry
// can be returned.
ClipCache& Cache() {
    static ClipCache c;
    if (c.root != AssetRoot()) {
        // Another asset root means other files; nothing cached is valid.
        if (!c.clips.empty()) AudioSystem::Get().StopAll();
        c.clips.clear();
        c.root = AssetRoot();
    }
    return c;
}

// Any WAV SDL reads, converted to our format.
bool DecodeWav(const std::string& path, std::vector<int16_t>& out, std::string& err) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        err = SDL_GetError();
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                                 Synth::kChannels, Synth::kRate);
    // SDL's resampler keeps back a few hundred frames at the end even when flushed;
    // feed it silence past the end and cut the result to the exact length.
    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const size_t frames = frameBytes > 0 ? len / Uint32(frameBytes) : 0;
    // Exact length in output frames: one second of 22050 Hz mono 16-bit input is 44100 bytes, so
    // 22050 input frames and 44100 output frames.
    const size_t want = size_t(std::llround(double(frames) * Synth::kRate / std::max(1, spec.freq)));
    // A tenth of a second of silence at the input rate, 2205 frames or 4410 bytes for that same
    // input.
    std::vector<Uint8> pad(size_t(std::max(1, spec.freq / 10) * std::max(1, frameBytes)), spec.silence);
    bool ok = stream && SDL_AudioStreamPut(stream, buf, int(len)) == 0 &&
              SDL_AudioStreamPut(stream, pad.data(), int(pad.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    out.clear();
    int16_t part[4096];
    // Zero means the stream has run dry and a negative count is an error; the resize below trims
    // the padding or fills a shortfall with silence.
    while (ok && out.size() < want * Synth::kChannels) {
        const int got = SDL_AudioStreamGet(stream, part, int(sizeof part));
        if (got < 0) ok = false;
        if (got <= 0) break;
        out.insert(out.end(), part, part + got / int(sizeof(int16_t)));
    }
    out.resize(want * Synth::kChannels, 0);
    if (!ok) err = SDL_GetError();
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(buf);
    return ok;
}

// The mixer decodes in the device format, which we open as ours.
bool DecodeWithMixer(const std::string& path, std::vector<int16_t>& out, std::string& err) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        err = Mix_GetError();
        return false;
    }
    const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
    // alen counts bytes. The samples are copied out because freeing the chunk frees its buffer
    // too.
    out.assign(p, p + c->alen / sizeof(int16_t));
    Mix_FreeChunk(c);
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, std::string source)
    : name_(std::move(name)), source_(std::move(source)), samples_(std::move(samples)) {
    if (samples_.size() % 2) samples_.push_back(0);  // whole stereo frames only
}

AudioClip::~AudioClip() {
    // This leaves the PCM alone: a chunk from Mix_QuickLoad_RAW does not own its buffer, samples_
    // does.
    if (chunk_) Mix_FreeChunk(chunk_);
}

float AudioClip::duration() const {
    return float(double(frames()) / Synth::kRate);
}

AudioClip* AudioClip::Load(const std::string& name) {
    ClipCache& cache = Cache();
    auto it = cache.clips.find(name);
    if (it != cache.clips.end()) {
        AudioClip* c = it->second.get();
        // A clip cached while there was no device is decoded in place, so pointers handed out
        // earlier stay valid. A cached null is returned without a new search.
        if (c && c->awaitingDevice_ && AudioSystem::Get().IsOpen()) Decode(name, c);
        return c;
    }
    AudioClip* c = Decode(name, nullptr);
    return c;
}

AudioClip* AudioClip::Decode(const std::string& name, AudioClip* into) {
    ClipCache& cache = Cache();
    auto store = [&](std::vector<int16_t> pcm, std::string source, bool awaiting) {
        if (into) {
            // Load passes only a clip that was waiting with no samples, so no mixer chunk points
            // into the vector replaced here.
            into->samples_ = std::move(pcm);
            into->source_ = std::move(source);
            into->awaitingDevice_ = awaiting;
            into->pitched_.clear();
            return into;
        }
        auto clip = std::make_unique<AudioClip>(name, std::move(pcm), std::move(source));
        clip->awaitingDevice_ = awaiting;
        AudioClip* raw = clip.get();
        cache.clips[name] = std::move(clip);
        return raw;
    };

    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty name, or one containing "..", skips both the files and the definition and ends as a
    // logged failure.
    const bool safeName = !name.empty() && name.find("..") == std::string::npos;
    for (const char* ext : {".wav", ".ogg"}) {
        const std::string path = AssetPath("audio/" + name + ext);
        if (!safeName || !fs::is_regular_file(path, ec)) continue;
        std::vector<int16_t> pcm;
        std::string err;
        const bool isWav = std::string_view(ext) == ".wav";
        if (!isWav && !AudioSystem::Get().IsOpen()) return store({}, path, true);  // silent anyway
        if (isWav ? DecodeWav(path, pcm, err) : DecodeWithMixer(path, pcm, err))
            return store(std::move(pcm), path, false);
        LogError("audio: cannot decode " + path + " (" + err + ")");
    }
    if (const nlohmann::json* def = safeName ? SoundBank::Find(name) : nullptr) {
        std::vector<int16_t> pcm;
        // The definition is rendered at run time only when no baked samples can be read for it.
        if (!BakedSounds::Read(name, *def, pcm)) pcm = Synth::Render(*def, name);
        if (!pcm.empty()) return store(std::move(pcm), "synth", false);
        LogError("audio: definition of '" + name + "' renders no sound");
    } else {
        LogError("audio: no clip '" + name + "': neither assets/audio/" + name +
                 ".wav|.ogg nor a definition in sounds.json");
    }
    // A waiting clip stays in the cache even when decoding fails, because callers may hold its
    // pointer.
    if (!into) cache.clips[name] = nullptr;
    return into;
}

int AudioClip::PreloadAll() {
    int ready = 0;
    // An .ogg still waiting for a device is non-null, so it counts as ready too.
    for (const std::string& name : SoundBank::Names())
        if (Load(name)) ++ready;
    return ready;
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<int16_t> samples) {
    ClipCache& cache = Cache();
    if (auto it = cache.clips.find(name); it != cache.clips.end() && it->second) {
        // StopClip matches by sample buffer, and each resampled copy has its own, so they are
        // stopped one by one before the assignment below destroys them.
        AudioSystem::Get().StopClip(*it->second);
        for (auto& [k, p] : it->second->pitched_) AudioSystem::Get().StopClip(*p);
    }
    auto clip = std::make_unique<AudioClip>(name, std::move(samples), "code");
    AudioClip* raw = clip.get();
    cache.clips[name] = std::move(clip);
    return raw;
}

void AudioClip::ClearCache() {
    // Silence comes first, because destroying the clips frees the samples that playing channels
    // read.
    AudioSystem::Get().StopAll();
    Cache().clips.clear();
    SoundBank::Reload();
}

void AudioClip::ReleaseChunks() {
    for (auto& [n, c] : Cache().clips)
        if (c) c->FreeChunks();
}

void AudioClip::FreeChunks() {
    if (chunk_) Mix_FreeChunk(chunk_);
    // With the pointer reset, Chunk() builds a new chunk once a device is open again.
    chunk_ = nullptr;
    for (auto& [k, p] : pitched_) p->FreeChunks();
}

AudioClip* AudioClip::Pitched(float pitch) {
    // The key is the pitch in hundredths: 1.5 gives 150, while 1.004 rounds to 100 and returns
    // this clip itself.
    const int key = int(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
    if (key == 100) return this;
    auto& slot = pitched_[key];
    if (!slot) {
        const double step = key / 100.0;
        const size_t inFrames = frames();
        // Sized so that no output frame starts past the last input frame: 100 frames at pitch 2
        // give 99 / 2 = 49.5, cut to 49, plus 1, so 50 frames, the last read at position 98. An
        // empty clip gives 0, and the loop with its inFrames - 1 never runs.
        const size_t outFrames = inFrames ? size_t(double(inFrames - 1) / step) + 1 : 0;
        std::vector<int16_t> out(outFrames * 2);
        for (size_t i = 0; i < outFrames; ++i) {
            const double pos = double(i) * step;
            const size_t a = std::min(size_t(pos), inFrames - 1);
            const size_t b = std::min(a + 1, inFrames - 1);
            // Weight for blending the two neighbours: at pitch 1.5, output frame 1 falls at 1.5
            // and takes half each of input frames 1 and 2.
            const double f = pos - double(a);
            for (size_t ch = 0; ch < 2; ++ch)
                out[2 * i + ch] =
                    int16_t(std::lround(samples_[2 * a + ch] * (1.0 - f) + samples_[2 * b + ch] * f));
        }
        slot = std::make_unique<AudioClip>(name_ + "@" + std::to_string(key), std::move(out), source_);
    }
    return slot.get();
}

Mix_Chunk* AudioClip::Chunk() {
    // The mixer keeps this pointer instead of copying, so samples_ must not be resized or replaced
    // while chunk_ is set.
    if (!chunk_ && !samples_.empty() && AudioSystem::Get().IsOpen())
        chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()),
                                   Uint32(samples_.size() * sizeof(int16_t)));
    return chunk_;
}

}  // namespace qe
