/*
 * Turns a JSON definition into 16-bit stereo samples and writes samples out as WAV. Render reads
 * the general fields, lets ReadLayers and ReadVoices append tones with their start frames to one
 * list, and fixes the clip length. RenderTone then adds each tone to a shared float mix, which is
 * scaled, clamped and converted at the end. The length has to be known before mixing, because it
 * is the wrap point of a loop and the cut-off of anything else. Noise is seeded per tone and no
 * state survives a call, so renders are repeatable.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/core/log.hpp"

namespace qe {
namespace {

using Json = nlohmann::json;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxSeconds = 120.0;  // guards against a typo rendering hours of sound
constexpr double kMinAttack = 0.001;   // fades that keep starts and ends from clicking
constexpr double kMinRelease = 0.002;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One sound event with its pitch, envelope and filters, in seconds and Hz. The readers fill it
// with clamped values, and RenderTone relies on those ranges.
struct Tone {
    Wave wave = Wave::Sine;
    double freq = -1;  // < 0: not given
    double freqEnd = -1;
    double duration = 0.2;
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.05;
    double volume = 0.5;
    double delay = 0;
    double pan = 0;
    double duty = 0.5;
    double vibRate = 0, vibDepth = 0;
    double tremRate = 0, tremDepth = 0;
    // Zero leaves a filter out; a zero lowpassEnd keeps the cutoff steady.
    double lowpass = 0, lowpassEnd = 0;
    double highpass = 0;
    uint32_t seed = 1;
};

// Reads fields with range checks; every complaint names the sound and the place.
class FieldReader {
  public:
    // The sound name is held as a view, so it must outlive the reader.
    FieldReader(std::string_view sound, std::string where) : sound_(sound), where_(std::move(where)) {}

    void Error(const std::string& msg) const {
        LogError("synth: sound '" + std::string(sound_) + "'" + (where_.empty() ? "" : " " + where_) + ": " +
                 msg);
    }
    // Missing keeps the default; a wrong type keeps it with a log line; out of range is clamped.
    void Num(const Json& obj, const char* key, double& out, double lo, double hi) const {
        // out must hold the default on entry, since several paths return without writing it.
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return;
        if (!it->is_number()) {
            Error(std::string("'") + key + "' must be a number");
            return;
        }
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            Error(std::string("'") + key + "' = " + it->dump() + " is outside " + Fmt(lo) + ".." + Fmt(hi));
            // A volume of 3 in the range 0..1 becomes 1. A value that is not finite has no nearest
            // bound, so the default stays.
            v = std::isfinite(v) ? std::clamp(v, lo, hi) : out;
        }
        out = v;
    }
    static std::string Fmt(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }

  private:
    std::string_view sound_;
    std::string where_;
};

// FNV-1a with the salt mixed into the start value, so layers and notes of one sound get different
// noise. Zero is replaced because NoiseGen would never leave it.
uint32_t HashName(std::string_view s, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h ? h : 1;
}

// Fields shared by layers and voices.
void ReadToneFields(const Json& j, Tone& t, const FieldReader& r) {
    // Fields that are absent leave t alone, so callers set their own default volume or seed before
    // the call.
    if (auto it = j.find("wave"); it != j.end()) {
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"triangle", Wave::Triangle},
                                                              {"noise", Wave::Noise}};
        bool found = false;
        if (it->is_string())
            for (auto& [n, w] : kWaves)
                if (*it == n) {
                    t.wave = w;
                    found = true;
                }
        if (!found)
            r.Error("unknown wave " + it->dump() + " (sine, square, saw, triangle or noise); using sine");
    }
    r.Num(j, "attack", t.attack, 0, 30);
    r.Num(j, "decay", t.decay, 0, 30);
    r.Num(j, "sustain", t.sustain, 0, 1);
    r.Num(j, "release", t.release, 0, 30);
    r.Num(j, "volume", t.volume, 0, 1);
    r.Num(j, "pan", t.pan, -1, 1);
    // At 0 or 1 the square would never change level.
    r.Num(j, "duty", t.duty, 0.01, 0.99);
    r.Num(j, "lowpass", t.lowpass, 0, 20000);
    r.Num(j, "lowpassEnd", t.lowpassEnd, 0, 20000);
    r.Num(j, "highpass", t.highpass, 0, 20000);
    // Vibrato may swing a full octave; tremolo depth stops at 1 so that the gain cannot turn
    // negative.
    for (auto [key, rate, depth, maxDepth] : {std::tuple{"vibrato", &t.vibRate, &t.vibDepth, 12.0},
                                              std::tuple{"tremolo", &t.tremRate, &t.tremDepth, 1.0}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_object()) {
            r.Error(std::string("'") + key + "' must be an object {\"rate\": Hz, \"depth\": ...}");
            continue;
        }
        r.Num(*it, "rate", *rate, 0, 100);
        r.Num(*it, "depth", *depth, 0, maxDepth);
    }
    if (auto it = j.find("seed"); it != j.end()) {
        if (it->is_number_integer())
            t.seed = uint32_t(it->get<int64_t>()) | 1u;
        else
            r.Error("'seed' must be an integer");
    }
}

double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// Xorshift generator. The state must start nonzero, since zero maps to itself; the result lies
// between -1 and 1.
struct NoiseGen {
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;
    }
};

// Adds one tone into buf (stereo interleaved, `frames` long) from startFrame;
// with wrap, samples past the end continue at the start.
void RenderTone(const Tone& t, size_t startFrame, std::vector<float>& buf, size_t frames, bool wrap) {
    const size_t len = size_t(std::llround(t.duration * Synth::kRate));
    if (len == 0 || frames == 0) return;
    double attack = std::max(t.attack, kMinAttack) * Synth::kRate;
    double release = std::max(t.release, kMinRelease) * Synth::kRate;
    if (attack + release > double(len)) {
        // Too short for both fades: shrink them in proportion so the sound still peaks.
        const double k = double(len) / (attack + release);
        // A 0.01 s tone with the default fades has 441 frames but wants 2425.5, so k is about 0.18
        // and the fades shrink to about 40 and 401 frames.
        attack *= k;
        release *= k;
    }
    const double decay = t.decay * Synth::kRate;
    const double relStart = double(len) - release;
    // Envelope level before the release: a linear rise to 1, a linear fall to sustain, then a
    // hold. With sustain 0.6 the level halfway through the decay is 0.8.
    auto pre = [&](double i) {
        if (i < attack) return i / attack;
        if (decay > 0 && i < attack + decay) return 1.0 - (1.0 - t.sustain) * (i - attack) / decay;
        return t.sustain;
    };
    // The release starts from the level reached by then, so a release that cuts into the decay
    // causes no jump.
    const double relLevel = pre(relStart);
    // Measured to the last frame, so that the fade ends at zero there. The floor of 1 avoids
    // dividing by zero on tiny tones.
    const double relSpan = std::max(1.0, double(len) - 1.0 - relStart);

    const double f0 = t.freq;
    const double f1 = t.freqEnd > 0 ? t.freqEnd : t.freq;
    // The log of the ratio makes the glide even in pitch: from 440 to 1760 Hz it passes 880 at the
    // midpoint. Log needs both ends positive, and 0 means no glide.
    const double slide = f0 > 0 && f1 > 0 ? std::log(f1 / f0) : 0.0;
    const double lp0 = t.lowpass;
    const double lp1 = t.lowpassEnd > 0 ? t.lowpassEnd : t.lowpass;
    const double lpSlide = lp0 > 0 && lp1 > 0 ? std::log(lp1 / lp0) : 0.0;
    // One-pole coefficient; 0 marks the filter as off for the loop below.
    const double hpAlpha = t.highpass > 0 ? 1.0 / (1.0 + kTwoPi * t.highpass / Synth::kRate) : 0.0;
    // Panning only lowers the far side: pan 0.5 keeps the right at full volume and halves the
    // left, while the centre leaves both at full.
    const float gainL = float(std::min(1.0, 1.0 - t.pan) * t.volume);
    const float gainR = float(std::min(1.0, 1.0 + t.pan) * t.volume);

    NoiseGen noise{t.seed};
    // Pitched noise moves from one random value to the next, so two are held at a time.
    double prevNoise = noise.Next(), nextNoise = noise.Next();
    double phase = 0, lpA = 0, lpB = 0, hpY = 0, hpX = 0;
    const bool whiteNoise = t.wave == Wave::Noise && f0 <= 0;

    for (size_t i = 0; i < len; ++i) {
        size_t frame = startFrame + i;
        if (frame >= frames) {
            if (!wrap) break;
            // Modulo rather than one subtraction, because a tone longer than the loop can wrap
            // several times.
            frame %= frames;
        }
        // Position from 0 to 1 inclusive, driving both the pitch and the cutoff sweep. A single
        // frame stays at 0 instead of dividing by zero.
        const double u = len > 1 ? double(i) / double(len - 1) : 0.0;
        const double sec = double(i) / Synth::kRate;
        double f = f0 > 0 ? f0 * std::exp(slide * u) : 0.0;
        // Depth is in semitones, so 12 swings between half and double the frequency.
        if (t.vibDepth > 0 && t.vibRate > 0)
            f *= std::exp2(t.vibDepth / 12.0 * std::sin(kTwoPi * t.vibRate * sec));
        // Capped at half a cycle per sample, the highest pitch the rate can carry. 20000 Hz
        // doubled by vibrato would step about 0.91 and is held at 0.5.
        const double dt = std::min(f / Synth::kRate, 0.5);

        double s = 0;
        switch (t.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                // The quarter-cycle shift makes the triangle start at 0 and rise, as the sine
                // does.
                s = 1.0 - 4.0 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
                break;
            case Wave::Saw:
                // The saw drops at the wrap, so the correction is subtracted.
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Square:
                // The square rises at phase 0 and falls at duty. The second term shifts the phase
                // so that the fall lies at 0, where PolyBlep expects a jump.
                s = (phase < t.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1.0 - t.duty, 1.0), dt);
                break;
            case Wave::Noise:
                s = whiteNoise ? noise.Next() : prevNoise + (nextNoise - prevNoise) * phase;
                break;
        }
        phase += dt;
        // Each completed cycle makes the old target the new starting point and draws another,
        // which sets the step rate of pitched noise. White noise has f = 0 and does not get here.
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            prevNoise = nextNoise;
            nextNoise = noise.Next();
        }

        if (lp0 > 0) {
            const double fc = lp0 * std::exp(lpSlide * u);
            // Worked out per sample because the cutoff may be sweeping. It stays between 0 and 1,
            // which keeps both smoothing stages stable.
            const double a = 1.0 - std::exp(-kTwoPi * fc / Synth::kRate);
            lpA += a * (s - lpA);
            lpB += a * (lpA - lpB);
            s = lpB;
        }
        if (hpAlpha > 0) {
            // Runs on the output of the lowpass; hpX must still hold the previous input here.
            hpY = hpAlpha * (hpY + s - hpX);
            hpX = s;
            s = hpY;
        }

        const double di = double(i);
        double env = di < relStart ? pre(di) : relLevel * std::max(0.0, (double(len) - 1.0 - di) / relSpan);
        // Starts at full level and dips to 1 - depth, so depth 0.5 moves between 1 and 0.5.
        if (t.tremDepth > 0 && t.tremRate > 0)
            env *= 1.0 - t.tremDepth * 0.5 * (1.0 - std::cos(kTwoPi * t.tremRate * sec));
        const float v = float(s * env);
        // Overlapping tones add up and may pass 1 here; Render clamps the finished mix.
        buf[2 * frame] += v * gainL;
        buf[2 * frame + 1] += v * gainR;
    }
}

// A tone and the frame at which it begins.
struct Placed {
    Tone tone;
    size_t start;
};

// Layers: explicit tones.
void ReadLayers(const Json& def, std::string_view name, std::vector<Placed>& out) {
    auto it = def.find("layers");
    if (it == def.end()) return;
    if (!it->is_array()) {
        FieldReader(name, "").Error("'layers' must be a list");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& l = (*it)[i];
        FieldReader r(name, "layer " + std::to_string(i));
        if (!l.is_object()) {
            r.Error("must be an object");
            continue;
        }
        Tone t;
        // Set before the fields are read, so a seed in the layer replaces it.
        t.seed = HashName(name, uint32_t(i));
        ReadToneFields(l, t, r);
        // Zero is a valid MIDI note, so -1 stands for no note given.
        double note = -1;
        r.Num(l, "note", note, 0, 135);
        r.Num(l, "freq", t.freq, 1, 20000);
        r.Num(l, "freqEnd", t.freqEnd, 1, 20000);
        r.Num(l, "duration", t.duration, 0, kMaxSeconds);
        r.Num(l, "delay", t.delay, 0, kMaxSeconds);
        if (note >= 0 && !l.contains("freq")) t.freq = Synth::MidiToHz(note);
        // Noise keeps the negative frequency, which RenderTone takes as white.
        if (t.freq < 0 && t.wave != Wave::Noise) t.freq = 440;
        out.push_back({t, size_t(std::llround(t.delay * Synth::kRate))});
    }
}

// Voices: note sequences. Returns the longest voice in beats.
double ReadVoices(const Json& def, std::string_view name, double bpm, std::vector<Placed>& out) {
    auto it = def.find("voices");
    if (it == def.end()) return 0;
    if (!it->is_array()) {
        FieldReader(name, "").Error("'voices' must be a list");
        return 0;
    }
    // Seconds per beat. Render has already limited bpm to 20 or more, so this cannot divide by
    // zero.
    const double spb = 60.0 / bpm;
    double longest = 0;
    for (size_t v = 0; v < it->size(); ++v) {
        const Json& voice = (*it)[v];
        FieldReader r(name, "voice " + std::to_string(v));
        if (!voice.is_object()) {
            r.Error("must be an object");
            continue;
        }
        Tone base;
        base.volume = 0.3;
        ReadToneFields(voice, base, r);
        double gate = 0.9, transpose = 0, slide = 0, repeat = 1;
        r.Num(voice, "gate", gate, 0.01, 1);
        r.Num(voice, "transpose", transpose, -48, 48);
        r.Num(voice, "slide", slide, -48, 48);
        r.Num(voice, "repeat", repeat, 1, 256);
        auto notes = voice.find("notes");
        if (notes == voice.end() || !notes->is_array()) {
            r.Error("'notes' must be a list of [midi, beats]");
            continue;
        }
        double beat = 0;
        // Repeat is rounded to a whole number. An empty list gives 0, so the modulo below is never
        // reached with a zero size.
        const size_t total = notes->size() * size_t(std::lround(repeat));
        for (size_t k = 0; k < total; ++k) {
            const size_t n = k % notes->size();
            const bool firstPass = k < notes->size();  // a bad note is reported once, not per repeat
            const Json& note = (*notes)[n];
            FieldReader nr(name, "voice " + std::to_string(v) + " note " + std::to_string(n));
            if (!note.is_array() || note.size() < 2 || note.size() > 3 || !note[1].is_number() ||
                note[1].get<double>() <= 0 || (note.size() == 3 && !note[2].is_number())) {
                if (firstPass) nr.Error("must be [midi, beats] or [midi, beats, velocity] with beats > 0");
                // A malformed note takes up no time, unlike a rest, so the notes after it move
                // earlier.
                continue;
            }
            const double beats = note[1].get<double>();
            const double velocity = note.size() == 3 ? std::clamp(note[2].get<double>(), 0.0, 1.0) : 1.0;
            // Stays empty for a rest; the beat still advances below.
            std::vector<double> pitches;
            const Json& m = note[0];
            if (m.is_number()) {
                pitches.push_back(m.get<double>());
            } else if (m.is_array()) {
                for (auto& p : m) {
                    if (p.is_number())
                        pitches.push_back(p.get<double>());
                    else if (firstPass)
                        nr.Error("chord entries must be MIDI numbers");
                }
            } else if (!m.is_null() && firstPass) {
                nr.Error("pitch must be a MIDI number, a list of them, or null for a rest");
            }
            for (double p : pitches) {
                // Tested before transposing: a written -1 is silent, while note 5 transposed by
                // -12 is clamped to 0 and sounds.
                if (p < 0) continue;  // negative pitches read as rests too
                Tone t = base;
                t.freq = Synth::MidiToHz(std::clamp(p + transpose, 0.0, 135.0));
                // A slide of -24 on a 440 Hz note ends at 110 Hz.
                t.freqEnd = slide != 0 ? t.freq * std::exp2(slide / 12.0) : -1;
                t.volume = base.volume * velocity;
                // The release follows the held part. One beat at 120 bpm with gate 0.9 and release
                // 0.05 lasts 0.45 + 0.05 = 0.5 s; longer releases run into the next note.
                t.duration = beats * spb * gate + base.release;
                // k counts across repeats, so repeated noise notes do not sound identical.
                t.seed = HashName(name, uint32_t(v * 7919 + k));
                // Rounded from the running beat total, so rounding errors do not build up over a
                // long sequence.
                out.push_back({t, size_t(std::llround(beat * spb * Synth::kRate))});
            }
            beat += beats;
        }
        longest = std::max(longest, beat);
    }
    return longest;
}

}  // namespace

double Synth::MidiToHz(double midi) {
    // Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

size_t Synth::LoopFrames(double beats, double bpm) {
    if (beats <= 0 || bpm <= 0) return 0;
    // 8 beats at 120 bpm last 4 s, which is 176400 frames.
    return size_t(std::llround(beats * 60.0 / bpm * kRate));
}

std::vector<int16_t> Synth::Render(const Json& def, std::string_view name) {
    FieldReader r(name, "");
    if (!def.is_object()) {
        r.Error("a definition must be an object with \"layers\" or \"voices\"");
        return {};
    }
    if (!def.contains("layers") && !def.contains("voices")) {
        r.Error("has neither \"layers\" nor \"voices\"");
        return {};
    }
    double volume = 1, bpm = 120, beats = 0, loopSeconds = 0;
    r.Num(def, "volume", volume, 0, 4);
    r.Num(def, "bpm", bpm, 20, 400);
    r.Num(def, "beats", beats, 0, 4096);
    r.Num(def, "duration", loopSeconds, 0, kMaxSeconds);
    bool loop = false;
    if (auto it = def.find("loop"); it != def.end()) {
        if (it->is_boolean())
            loop = it->get<bool>();
        else
            r.Error("'loop' must be true or false");
    }

    std::vector<Placed> tones;
    ReadLayers(def, name, tones);
    const double voiceBeats = ReadVoices(def, name, bpm, tones);

    size_t frames = 0;
    if (loop) {
        // An explicit beats wins over the voices, and duration counts only when neither gives a
        // length.
        if (beats <= 0) beats = voiceBeats;
        frames = beats > 0 ? LoopFrames(beats, bpm) : size_t(std::llround(loopSeconds * kRate));
        if (frames == 0) {
            r.Error("a loop needs \"beats\" (with \"bpm\"), voices or a \"duration\"");
            return {};
        }
    } else {
        // Counting beats keeps trailing rests in the clip; the tones then extend it where a
        // release or layer runs longer.
        frames = size_t(std::llround(voiceBeats * 60.0 / bpm * kRate));
        for (auto& p : tones)
            frames = std::max(frames, p.start + size_t(std::llround(p.tone.duration * kRate)));
    }
    const size_t maxFrames = size_t(kMaxSeconds * kRate);
    if (frames > maxFrames) {
        r.Error("longer than " + FieldReader::Fmt(kMaxSeconds) + " s; cut short");
        frames = maxFrames;
    }
    // Nothing to play, for instance when both lists are empty.
    if (frames == 0) return {};

    std::vector<float> mix(frames * kChannels, 0.0f);
    for (auto& p : tones) RenderTone(p.tone, p.start, mix, frames, loop);

    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Clamped before the cast because overlapping tones and a volume of up to 4 can pass the
        // 16-bit range.
        const double v = std::clamp(double(mix[i]) * volume, -1.0, 1.0);
        out[i] = int16_t(std::lround(v * 32767.0));
    }
    return out;
}

bool Synth::WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        LogError("synth: cannot write " + path);
        return false;
    }
    auto u32 = [&](uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data header, then
    // the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(kChannels);
    u32(kRate);
    // Bytes per second: 44100 frames of 2 channels at 2 bytes make 176400.
    u32(kRate * kChannels * 2);
    u16(kChannels * 2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (int16_t s : samples) u16(uint16_t(s));  // little-endian whatever the host
    // Buffered writes can fail as late as the flush, so it comes before the error check.
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!ok) LogError("synth: failed writing " + path);
    return ok;
}

}  // namespace qe
