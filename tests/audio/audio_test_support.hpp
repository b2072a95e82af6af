#pragma once
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/audio/synth.hpp"

namespace audio_test {

// Tests need the dummy driver whatever the runner sets (an explicit choice is kept).
inline const bool kDummyAudio =
    (setenv("SDL_AUDIODRIVER", "dummy", 0), setenv("SDL_VIDEODRIVER", "dummy", 0), true);

inline size_t Frames(const std::vector<int16_t>& s) {
    return s.size() / 2;
}

inline double Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak / 32767.0;
}

// Sign changes of the left channel in [from, to) frames.
inline int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < Frames(s); ++i)
        if ((s[2 * (i - 1)] < 0) != (s[2 * i] < 0)) ++n;
    return n;
}

inline std::vector<int16_t> Sine(double seconds, double hz, double level = 0.5) {
    const size_t n = size_t(std::llround(seconds * qe::Synth::kRate));
    std::vector<int16_t> out(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const auto v =
            int16_t(std::lround(level * 32767 * std::sin(2 * M_PI * hz * double(i) / qe::Synth::kRate)));
        out[2 * i] = out[2 * i + 1] = v;
    }
    return out;
}

// Waits for something the audio thread does (a sound ending); false after `limitMs`.
inline bool WaitFor(const std::function<bool()>& done, int limitMs = 3000) {
    for (int waited = 0; waited < limitMs; waited += 2) {
        if (done()) return true;
        SDL_Delay(2);
    }
    return done();
}

}  // namespace audio_test
