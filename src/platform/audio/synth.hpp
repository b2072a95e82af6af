#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Procedural sounds. Every clip without a recorded file is rendered from a
// definition in assets/audio/sounds.json: an object whose keys are clip names
// (keys starting with "_" are comments and ignored).
//
// A definition has layers (one-shot tones placed in time), voices (note
// sequences for jingles and music), or both:
//
//   "coin": {
//     "volume": 0.8,                       overall gain, default 1
//     "layers": [
//       { "wave": "square",                sine | square | saw | triangle | noise (default sine)
//         "freq": 988, "freqEnd": 1976,    Hz; freqEnd slides exponentially over the layer
//         "note": 83,                      MIDI note instead of freq (69 = A4 = 440 Hz)
//         "duration": 0.25,                seconds, release included: the layer ends at delay + duration
//         "attack": 0.002, "decay": 0.05,  seconds
//         "sustain": 0.6,                  level 0..1 held after the decay (default 1)
//         "release": 0.15,                 seconds of fade at the end of duration
//         "volume": 0.4,                   peak level 0..1 (default 0.5)
//         "delay": 0.07,                   seconds of silence before the layer starts
//         "pan": 0,                        -1 left .. 1 right
//         "duty": 0.5,                     square pulse width
//         "vibrato": {"rate": 6, "depth": 0.3},   Hz, semitones
//         "tremolo": {"rate": 8, "depth": 0.5},   Hz, 0..1
//         "lowpass": 2000, "lowpassEnd": 300,     Hz, two-pole, optional exponential sweep
//         "highpass": 200,                 Hz, one-pole
//         "seed": 7 }                      noise seed (default derived from the name)
//     ] }
//
// Noise with a freq is smoothed random steps at that rate (low = rumble, high = hiss);
// without one it is white. Starts and ends are always faded over a few samples, so
// no layer clicks unless it asks to.
//
//   "victory": {
//     "bpm": 140,                          default 120
//     "voices": [
//       { "wave": "triangle", "volume": 0.3, "release": 0.1,
//         "gate": 0.9,                     part of each note's length that is held (default 0.9)
//         "transpose": 12,                 semitones added to every note
//         "slide": -24,                    semitones each note glides over its length (kicks, blips)
//         "repeat": 4,                     plays the notes that many times in a row (default 1)
//         "notes": [[72, 0.5], [76, 0.5], [null, 0.5], [[72, 76, 79], 2]] }
//     ] }                                  [midi, beats] or [midi, beats, velocity 0..1];
//                                          null is a rest, a list of notes is a chord.
// A voice takes every layer field except freq/freqEnd/duration/delay, applied to its notes.
//
// Music loops add "loop": true and optionally "beats" (loop length, default the longest
// voice). A loop is exactly beats * 60 / bpm seconds, rounded to the sample, and tails that
// run past the end wrap to the start, so the clip repeats without a seam. A loop of
// layers alone gives its length in seconds as "duration"; a layer longer than the loop
// wraps too, so its fade-out crossfades with its own fade-in (steady hums and whirs).
namespace qe {

class Synth final {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Stereo interleaved 16-bit samples at kRate. A malformed definition logs what is
    // wrong; bad values fall back to defaults and an unusable definition renders nothing.
    static std::vector<int16_t> Render(const nlohmann::json& def, std::string_view name = "sound");
    // 16-bit PCM WAV at kRate with kChannels; false with a log line when it cannot be written.
    static bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);

    static double MidiToHz(double midi);
    // Frames in a loop of that many beats, rounded to the nearest sample.
    static size_t LoopFrames(double beats, double bpm);
};

}  // namespace qe
