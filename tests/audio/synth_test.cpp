/*
 * Renders JSON sound definitions to interleaved 16-bit stereo and measures the samples: length in
 * frames, peak, zero crossings for pitch, and the step across a loop's seam. Most definitions are
 * written inline so the expected figures can be worked out from their durations, beats and
 * volumes; one test goes through the shipped sound bank instead. Faulty definitions are judged by
 * both the log and the result, so tests that look at the log clear it first. The last test takes
 * samples through a WAV file and back.
 */
#include "platform/audio/synth.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_test_support.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/core/log.hpp"

using audio_test::Frames;
using audio_test::Peak;
using audio_test::ZeroCrossings;
using Json = nlohmann::json;

namespace {

// Searches error lines only, so an ordinary message with the same words does not count. It sees
// everything since the last ClearLog.
bool LoggedError(const std::string& part) {
    for (auto& l : qe::LogLines())
        if (l.error && l.text.find(part) != std::string::npos) return true;
    return false;
}
int ErrorCount() {
    int n = 0;
    for (auto& l : qe::LogLines()) n += l.error;
    return n;
}

// Frames are counted per stereo pair, so a case's sample indices are twice these numbers. Peaks
// are fractions of full scale.
struct ShapeCase {
    const char* what;
    const char* def;
    size_t frames;
    double peakMin, peakMax;
    size_t silentFrames;  // leading frames that must be exactly zero
};

TEST(Synth, RendersLengthPeakAndLeadingSilence) {
    const ShapeCase cases[] = {
        {"sine", R"({"layers":[{"freq":440,"duration":0.25,"volume":0.5,"attack":0.01,"release":0.01}]})",
         11025, 0.49, 0.5, 0},
        {"delayed layer", R"({"layers":[{"freq":300,"delay":0.1,"duration":0.2,"volume":0.4}]})", 13230, 0.39,
         0.4, 4410},
        {"square", R"({"layers":[{"wave":"square","freq":220,"duration":0.1,"volume":0.3}]})", 4410, 0.27,
         0.33, 0},
        {"layers add up",
         R"({"layers":[{"freq":200,"duration":0.3,"volume":0.3},{"freq":200,"duration":0.3,"volume":0.3}]})",
         13230, 0.59, 0.6, 0},
        {"sound volume scales layers",
         R"({"volume":0.5,"layers":[{"freq":440,"duration":0.1,"volume":0.8}]})", 4410, 0.39, 0.4, 0},
        {"fades longer than the sound",
         R"({"layers":[{"freq":440,"duration":0.05,"volume":0.6,"attack":0.1,"release":0.1}]})", 2205, 0.55,
         0.6, 0},
        {"lowpassed noise", R"({"layers":[{"wave":"noise","duration":0.2,"volume":0.5,"lowpass":800}]})",
         8820, 0.02, 0.5, 0},
        {"overload clips instead of wrapping",
         R"({"layers":[{"freq":440,"duration":0.05,"volume":1},{"freq":440,"duration":0.05,"volume":1}]})",
         2205, 1.0, 1.0, 0},
        // 120 bpm: second note starts at 0.5 s, held 0.45 s, then 0.1 s release.
        {"jingle",
         R"({"bpm":120,"voices":[{"volume":0.4,"release":0.1,"gate":0.9,"notes":[[60,1],[64,1]]}]})", 46305,
         0.39, 0.8, 0},
        {"trailing rest counts", R"({"bpm":60,"voices":[{"release":0.05,"notes":[[60,0.5],[null,1]]}]})",
         66150, 0.29, 0.3, 0},
        {"leading rest is silent", R"({"bpm":60,"voices":[{"notes":[[null,0.5],[[60,67],0.5]]}]})", 44100,
         0.4, 0.6, 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = qe::Synth::Render(Json::parse(c.def), c.what);
        // Fatal on a mismatch, because the loops below index samples on the strength of this
        // length.
        ASSERT_EQ(Frames(s), c.frames);
        EXPECT_GE(Peak(s), c.peakMin);
        // One 16-bit step is about 0.00003 of full scale, so the margin forgives rounding by some
        // three steps.
        EXPECT_LE(Peak(s), c.peakMax + 1e-4);
        for (size_t i = 0; i < c.silentFrames * 2; ++i) ASSERT_EQ(s[i], 0) << "sample " << i;
        if (c.silentFrames) {
            int after = 0;
            // Looks at the next 2000 frames, about 45 ms. A case with leading silence therefore
            // needs at least that much sound after it.
            for (size_t i = c.silentFrames * 2; i < (c.silentFrames + 2000) * 2; ++i)
                after = std::max(after, std::abs(int(s[i])));
            EXPECT_GT(after, 1000) << "sound starts right after the delay";
        }
    }
}

TEST(Synth, EnvelopeHoldsTheSustainLevelAndEndsAtZero) {
    const auto s = qe::Synth::Render(Json::parse(
        R"({"layers":[{"freq":440,"duration":1,"volume":0.8,"attack":0.01,"decay":0.05,"sustain":0.5,"release":0.2}]})"));
    ASSERT_EQ(Frames(s), 44100u);
    // Turns seconds into whole frames before doubling, so a slice starts on a left sample: 0.1 s
    // is frame 4410, sample 8820. The length check above keeps the iterators in range up to 1.0 s.
    auto peakIn = [&](double from, double to) {
        return Peak(
            std::vector<int16_t>(s.begin() + long(from * 44100) * 2, s.begin() + long(to * 44100) * 2));
    };
    EXPECT_NEAR(peakIn(0, 0.06), 0.8, 0.01);     // attack reaches the layer volume
    // Attack and decay are over at 0.06 s and the release starts at 1 - 0.2 = 0.8 s, so this
    // window holds nothing but sustain: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(peakIn(0.1, 0.75), 0.4, 0.005);  // then holds volume * sustain
    // A straight fade from 0.4 over 0.2 s has a quarter left at 0.95 s, which is 0.1.
    EXPECT_LT(peakIn(0.95, 1.0), 0.1);           // fading out
    EXPECT_LE(std::abs(s[s.size() - 2]), 1);     // and ends silent
}

// The ratio is below 1 for a rising pitch, above 1 for a falling one and near 1 for a steady one.
struct PitchCase {
    const char* def;
    double firstOverLastMin, firstOverLastMax;  // crossings in the first fifth / the last fifth
};

// The bounds leave the shape of the glide open. From 200 to 2000 Hz, a glide in equal steps
// averages 380 Hz in the first fifth and 1820 Hz in the last, a ratio of about 0.21; a glide in
// equal ratios gives about 0.16. Both stay under 0.3, and the falling cases mirror them at about
// 4.8 and 6.3, above 3.5.
TEST(Synth, PitchSlidesFollowFreqEnd) {
    const PitchCase cases[] = {
        {R"({"layers":[{"freq":200,"freqEnd":2000,"duration":0.5}]})", 0.0, 0.3},
        {R"({"layers":[{"wave":"saw","freq":200,"freqEnd":2000,"duration":0.5}]})", 0.0, 0.3},
        {R"({"layers":[{"wave":"triangle","freq":200,"freqEnd":2000,"duration":0.5}]})", 0.0, 0.3},
        {R"({"layers":[{"wave":"square","freq":2000,"freqEnd":200,"duration":0.5}]})", 3.5, 100},
        {R"({"layers":[{"freq":2000,"freqEnd":200,"duration":0.5}]})", 3.5, 100},
        {R"({"layers":[{"freq":800,"duration":0.5}]})", 0.9, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def);
        const auto s = qe::Synth::Render(Json::parse(c.def));
        const size_t n = Frames(s), fifth = n / 5;
        const double first = ZeroCrossings(s, 0, fifth), last = ZeroCrossings(s, n - fifth, n);
        // Two silent fifths would make the ratio 0/0.
        ASSERT_GT(first + last, 0);
        EXPECT_GE(first / last, c.firstOverLastMin);
        EXPECT_LE(first / last, c.firstOverLastMax);
    }
}

// Note 69 is 440 Hz and twelve semitones double or halve it: 57 gives 220 Hz, 57 transposed by 12
// is back at 440, and 81 gives 880.
TEST(Synth, NotesAndFrequenciesAgree) {
    struct Case {
        const char* def;
        double hz;
    } cases[] = {
        {R"({"layers":[{"freq":440,"duration":1}]})", 440},
        {R"({"layers":[{"note":57,"duration":1}]})", 220},
        {R"({"bpm":60,"voices":[{"gate":1,"transpose":12,"notes":[[57,1]]}]})", 440},
        {R"({"layers":[{"wave":"square","note":81,"duration":1}]})", 880},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def);
        const auto s = qe::Synth::Render(Json::parse(c.def));
        // Over one second a tone of f Hz crosses zero 2f times.
        EXPECT_NEAR(ZeroCrossings(s, 0, qe::Synth::kRate) / 2.0, c.hz, c.hz * 0.01);
    }
    EXPECT_DOUBLE_EQ(qe::Synth::MidiToHz(69), 440.0);
}

// Frames are beats * 60 / bpm * 44100, rounded to a whole frame. 8 beats at 120 bpm last 4 s, or
// 176400 frames; 5 beats at 137 bpm come to 96569.34 and must give 96569.
TEST(Synth, LoopLengthIsExactAndTheSeamIsContinuous) {
    struct Case {
        double bpm, beats;
        size_t frames;
    } cases[] = {{120, 8, 176400}, {100, 4, 105840}, {90, 3, 88200}, {112, 8, 189000}, {137, 5, 96569}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpm << " bpm, " << c.beats << " beats");
        // The last note is held to the loop end and its release runs past it.
        Json def = {
            {"loop", true},
            {"bpm", c.bpm},
            {"beats", c.beats},
            {"voices",
             {{{"volume", 0.5}, {"gate", 1}, {"release", 0.3}, {"notes", {{57, c.beats - 1}, {64, 1}}}}}}};
        const auto s = qe::Synth::Render(def);
        ASSERT_EQ(Frames(s), c.frames);
        EXPECT_EQ(qe::Synth::LoopFrames(c.beats, c.bpm), c.frames);
        int maxStep = 0;
        // Samples two apart belong to the same channel, so this is the largest step the waveform
        // itself makes.
        for (size_t i = 2; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 2]));
        for (int ch = 0; ch < 2; ++ch) {
            const int seam = std::abs(s[s.size() - 2 + ch] - s[ch]);
            EXPECT_LE(seam, maxStep + 1) << "channel " << ch;
            // An absolute limit of about 983 beside the relative one, so a click inside the loop,
            // which would raise maxStep, cannot excuse a click at the seam.
            EXPECT_LT(seam, 0.03 * 32767);
        }
        // The tail wrapped to the start instead of being cut at the end.
        EXPECT_GT(std::abs(int(s[200])), 100);
    }
}

TEST(Synth, ALayerLongerThanItsLoopCrossfadesIntoItself) {
    const auto s = qe::Synth::Render(Json::parse(
        R"({"loop":true,"duration":0.5,"layers":[{"freq":220,"duration":0.6,"attack":0.1,"release":0.1,"volume":0.5}]})"));
    // The loop's 0.5 s sets the length, not the layer's 0.6 s; the last 0.1 s of the layer is
    // folded back onto the start.
    ASSERT_EQ(Frames(s), 22050u);
    int maxStep = 0;
    for (size_t i = 2; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 2]));
    EXPECT_LE(std::abs(s[s.size() - 2] - s[0]), maxStep + 1);
    // Where the wrapped fade-out overlaps the fade-in the level holds up instead of starting from silence.
    EXPECT_GT(Peak(std::vector<int16_t>(s.begin(), s.begin() + 2 * 2205)), 0.4);  // 0.25 if cut
}

TEST(Synth, ShippedDefinitionsRenderCleanly) {
    qe::SoundBank::Reload();
    const auto names = qe::SoundBank::Names();
    for (const char* expected : {"click", "coin", "splash", "hiss", "thud", "victory", "music_loop"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    qe::ClearLog();
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const auto s = qe::Synth::Render(*qe::SoundBank::Find(n), n);
        ASSERT_FALSE(s.empty());
        EXPECT_GT(Peak(s), 0.1);
        // A peak of exactly 1.0 means a sample sits at full scale, where overloads are clipped.
        EXPECT_LT(Peak(s), 1.0) << "clips";
    }
    EXPECT_EQ(ErrorCount(), 0);

    const Json& music = *qe::SoundBank::Find("music_loop");
    ASSERT_TRUE(music.value("loop", false));
    const auto s = qe::Synth::Render(music, "music_loop");
    // Indexing a const Json needs the key to exist, so music_loop has to state both beats and bpm;
    // no default steps in here.
    EXPECT_EQ(Frames(s), qe::Synth::LoopFrames(music["beats"].get<double>(), music["bpm"].get<double>()));
    int maxStep = 0;
    for (size_t i = 2; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 2]));
    EXPECT_LE(std::abs(s[s.size() - 2] - s[0]), maxStep + 1);
    EXPECT_LE(std::abs(s[s.size() - 1] - s[1]), maxStep + 1);
}

// A bad value inside a usable layer or voice is logged and the sound is still heard; a definition
// with no usable length, notes or structure is logged and gives no samples.
TEST(Synth, BadDefinitionsAreLoggedAndFallBack) {
    struct Case {
        const char* def;
        const char* logged;
        bool renders;
    } cases[] = {
        {R"({"layers":[{"wave":"bogus","freq":440,"duration":0.1}]})", "unknown wave \"bogus\"", true},
        {R"({"layers":[{"freq":"high","duration":0.1}]})", "'freq' must be a number", true},
        {R"({"layers":[{"freq":440,"duration":0.1,"volume":3}]})", "'volume' = 3 is outside", true},
        {R"({"layers":[{"freq":440,"duration":-1}]})", "'duration' = -1", false},
        {R"(42)", "must be an object", false},
        {R"({"sound":"coin"})", "neither", false},
        {R"({"voices":[{"notes":[[60]]}]})", "voice 0 note 0", false},
        {R"({"voices":[{"notes":[[60,1],["C4",1]]}]})", "pitch must be a MIDI number", true},
        {R"({"loop":true,"layers":[{"freq":440}]})", "a loop needs", false},
        {R"({"layers":{"freq":440}})", "'layers' must be a list", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def);
        // Cleared for each case, so an earlier case's message cannot satisfy the checks.
        qe::ClearLog();
        const auto s = qe::Synth::Render(Json::parse(c.def), "broken");
        EXPECT_TRUE(LoggedError(c.logged));
        // The name handed to Render has to appear in the log, so that a faulty entry can be found
        // among many.
        EXPECT_TRUE(LoggedError("sound 'broken'"));
        EXPECT_EQ(!s.empty(), c.renders);
        if (c.renders) {
            EXPECT_GT(Peak(s), 0.05);
        }
    }
}

TEST(Synth, WriteWavReadsBackAsTheSameSamples) {
    const auto s =
        qe::Synth::Render(Json::parse(R"({"layers":[{"wave":"saw","freq":330,"duration":0.05}]})"));
    const std::string path = (std::filesystem::temp_directory_path() / "quillo_synth_test.wav").string();
    ASSERT_TRUE(qe::Synth::WriteWav(path, s));
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // Two bytes per sample. Fatal on a mismatch, because the memcmp below reads len bytes from
    // both buffers.
    ASSERT_EQ(len, s.size() * 2);
    // Compares the file's little-endian samples with those in memory byte for byte, which presumes
    // a little-endian machine.
    EXPECT_EQ(std::memcmp(buf, s.data(), len), 0);
    // SDL allocated the buffer in SDL_LoadWAV, so it goes back through SDL's own call.
    SDL_FreeWAV(buf);
    std::filesystem::remove(path);

    qe::ClearLog();
    // A missing folder is not created: the write returns false and logs the path.
    EXPECT_FALSE(qe::Synth::WriteWav("/nonexistent-dir/x.wav", s));
    EXPECT_TRUE(LoggedError("cannot write /nonexistent-dir/x.wav"));
}

}  // namespace
