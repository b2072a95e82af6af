/*
 * Checks how clips are found by name, built, cached and resampled. The fixture fills a temporary
 * asset root with names that have a WAV file, a synth definition, both, or a file that cannot be
 * decoded, then points the engine at it. Each test loads by name and reads back source, length,
 * samples or log lines. Asset root, clip cache and log are global, so the fixture sets them up
 * before each test and clears the cache and restores the root afterwards.
 */
#include "platform/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio_test_support.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace fs = std::filesystem;

namespace {

// A mono 22050 Hz WAV, so loading has to convert it to our format.
void WriteMonoWav(const fs::path& path, double seconds) {
    const uint32_t rate = 22050, frames = uint32_t(std::lround(seconds * rate));
    std::ofstream f(path, std::ios::binary);
    // Values are written as they lie in memory, which matches WAV's little-endian layout only on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header. For 0.1 s there are
    // 2205 frames, 4410 data bytes and a size of 4446.
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM; the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(frames * 2);
    // A square wave with a period of 50 frames, which is 441 Hz at this rate.
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t(i % 50 < 25 ? 8000 : -8000)));
}

bool LoggedError(const std::string& part) {
    for (auto& l : qe::LogLines())
        if (l.error && l.text.find(part) != std::string::npos) return true;
    return false;
}

class AudioClipTest : public testing::Test {
  protected:
    void SetUp() override {
        oldRoot_ = qe::AssetRoot();
        root_ = fs::temp_directory_path() / ("quillo_clip_test_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "audio");
        std::ofstream(root_ / "audio/sounds.json") << R"({
            "beep": {"layers": [{"freq": 440, "duration": 0.5}]},
            "synthonly": {"layers": [{"freq": 660, "duration": 0.3}]},
            "broken": {"layers": [{"freq": 550, "duration": 0.2}]},
            "_note": "not a sound"
        })";
        WriteMonoWav(root_ / "audio/beep.wav", 0.1);
        std::ofstream(root_ / "audio/broken.wav") << "RIFF not really a wave file";
        // Kept as a member so that a test can compare the loaded samples with the ones written.
        fileOnly_ = audio_test::Sine(0.2, 300);
        ASSERT_TRUE(qe::Synth::WriteWav((root_ / "audio/fileonly.wav").string(), fileOnly_));
        qe::SetAssetRoot(root_.string());
        // Cleared last, so messages logged during setup do not reach the tests that count or
        // search log lines.
        qe::ClearLog();
    }
    void TearDown() override {
        // Clips are cached by name, so one left here could answer for the same name in a later
        // test.
        qe::AudioClip::ClearCache();
        qe::SetAssetRoot(oldRoot_);
        fs::remove_all(root_);
    }
    std::string oldRoot_;
    fs::path root_;
    std::vector<int16_t> fileOnly_;
};

TEST_F(AudioClipTest, AFileWinsOverADefinition) {
    qe::AudioClip* c = qe::AudioClip::Load("beep");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "beep");
    EXPECT_EQ(fs::path(c->source()).filename(), "beep.wav");
    // The 0.1 s file, not the 0.5 s definition, resampled from 22050 Hz mono.
    EXPECT_NEAR(c->duration(), 0.1, 0.002);
    // Samples are interleaved stereo, two to a frame.
    EXPECT_EQ(c->samples().size(), c->frames() * 2);
    EXPECT_EQ(c->samples()[0], c->samples()[1]) << "mono spread to both channels";
}

TEST_F(AudioClipTest, ADefinitionIsSynthesisedWhenThereIsNoFile) {
    qe::AudioClip* c = qe::AudioClip::Load("synthonly");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->source(), "synth");
    // 0.3 s at 44100 Hz is 13230 frames.
    EXPECT_EQ(c->frames(), 13230u);
    EXPECT_FLOAT_EQ(c->duration(), 0.3f);
}

TEST_F(AudioClipTest, AFileWithoutADefinitionLoadsAsWritten) {
    qe::AudioClip* c = qe::AudioClip::Load("fileonly");
    ASSERT_NE(c, nullptr);
    // The file was written from samples already in the engine's format, so they must come back
    // unchanged, with no resampling.
    EXPECT_EQ(c->samples(), fileOnly_);
}

TEST_F(AudioClipTest, AFileThatDoesNotDecodeFallsBackToTheDefinition) {
    qe::AudioClip* c = qe::AudioClip::Load("broken");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->source(), "synth");
    EXPECT_EQ(c->frames(), 8820u);
    EXPECT_TRUE(LoggedError("cannot decode " + (root_ / "audio/broken.wav").string()));
}

TEST_F(AudioClipTest, AMissingClipIsNullAndLoggedOnce) {
    // "_note" has an entry that is a string, not a definition. "../audio/beep" would lead to the
    // real beep.wav if joined to the folder, so a null there shows that the name itself is
    // refused.
    for (const char* name : {"nothing", "_note", "../audio/beep", ""}) {
        SCOPED_TRACE(name);
        qe::ClearLog();
        EXPECT_EQ(qe::AudioClip::Load(name), nullptr);
        EXPECT_EQ(qe::LogLines().size(), 1u);
        EXPECT_TRUE(LoggedError(std::string("no clip '") + name + "'"));
        EXPECT_EQ(qe::AudioClip::Load(name), nullptr);
        EXPECT_EQ(qe::LogLines().size(), 1u) << "asking again stays quiet";
    }
}

TEST_F(AudioClipTest, ClipsAreCachedByNameUntilTheAssetRootChanges) {
    qe::AudioClip* a = qe::AudioClip::Load("synthonly");
    EXPECT_EQ(qe::AudioClip::Load("synthonly"), a);

    // Another root with another definition of the same name.
    const fs::path other = root_ / "other";
    // Placed inside root_, so TearDown removes it as well.
    fs::create_directories(other / "audio");
    std::ofstream(other / "audio/sounds.json")
        << R"({"synthonly": {"layers": [{"freq": 660, "duration": 0.1}]}})";
    qe::SetAssetRoot(other.string());
    qe::AudioClip* b = qe::AudioClip::Load("synthonly");
    ASSERT_NE(b, nullptr);
    // 0.1 s gives 4410 frames; 13230 would mean the clip from the first root was returned.
    EXPECT_EQ(b->frames(), 4410u);
    EXPECT_EQ(qe::AudioClip::Load("beep"), nullptr);
}

TEST_F(AudioClipTest, ABrokenDefinitionFileLeavesNoClipsAndNoCrash) {
    // Opening the stream truncates the file, so the definitions from SetUp are gone and the JSON
    // stops before its value.
    std::ofstream(root_ / "audio/sounds.json") << "{ \"synthonly\": ";
    qe::AudioClip::ClearCache();
    EXPECT_EQ(qe::AudioClip::Load("synthonly"), nullptr);
    EXPECT_TRUE(LoggedError("is not valid JSON"));
    EXPECT_NE(qe::AudioClip::Load("beep"), nullptr) << "files still load";
}

TEST_F(AudioClipTest, PitchedCopiesResampleTheClip) {
    qe::AudioClip* c = qe::AudioClip::Create("tone", audio_test::Sine(1.0, 200));
    // The tone has 44100 frames, and the expected counts are 44099 / pitch + 1, rounded down: at
    // pitch 0.5 that is 88198 + 1 = 88199. The frequency scales with the pitch, so 200 Hz becomes
    // 100.
    struct Case {
        float pitch;
        double frames, hz;
    } cases[] = {{2.0f, 22050, 400}, {0.5f, 88199, 100}, {1.25f, 35280, 250}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pitch);
        qe::AudioClip* p = c->Pitched(k.pitch);
        ASSERT_NE(p, c);
        EXPECT_EQ(c->Pitched(k.pitch), p) << "made once";
        EXPECT_NEAR(double(p->frames()), k.frames, 1.0);
        const size_t n = std::min<size_t>(p->frames(), 22050);
        // A sine crosses zero twice per cycle. With n at 22050, half a second, the divisor is 1.0,
        // so 400 crossings mean 400 Hz.
        EXPECT_NEAR(audio_test::ZeroCrossings(p->samples(), 0, n) / (2.0 * n / 44100.0), k.hz, k.hz * 0.02);
    }
    // Pitch 1 needs no copy and returns the clip itself.
    EXPECT_EQ(c->Pitched(1.0f), c);
}

}  // namespace
