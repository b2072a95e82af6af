/*
 * Checks that sounds rendered ahead of time into a folder can stand in for sounds synthesised on
 * demand. The fixture builds a private asset root with two small definitions and points
 * QUILLO_SOUNDS at a folder beside it; its tests bake there, spoil or delete the result and load
 * clips by name. A clip already in the cache hides both the baked file and the synthesiser, so the
 * cache has to be emptied before a reload can show which of them was used. The last test works on
 * the game's own definitions instead.
 */
#include "platform/audio/baked_sounds.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio_test_support.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace fs = std::filesystem;

namespace {

// The asset root and the environment variable belong to the whole process, so their old values are
// saved and put back. The process id in the folder name keeps parallel runs apart.
class BakedSoundsTest : public testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = qe::AssetRoot();
        const char* env = std::getenv("QUILLO_SOUNDS");
        oldEnv_ = env ? env : "";
        root_ = fs::temp_directory_path() / ("quillo_baked_test_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "assets/audio");
        WriteDefs(R"({"pop": {"layers": [{"freq": 440, "duration": 0.2}]},
                      "hum": {"layers": [{"wave": "saw", "freq": 110, "duration": 0.3}]}})");
        qe::SetAssetRoot((root_ / "assets").string());
        setenv("QUILLO_SOUNDS", (root_ / "baked").c_str(), 1);
        qe::ClearLog();
    }
    void TearDown() override {
        qe::AudioClip::ClearCache();
        // An empty saved value stands for a variable that was not set.
        if (oldEnv_.empty())
            unsetenv("QUILLO_SOUNDS");
        else
            setenv("QUILLO_SOUNDS", oldEnv_.c_str(), 1);
        qe::SetAssetRoot(oldRoot_);
        fs::remove_all(root_);
    }
    void WriteDefs(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Reload.
        std::ofstream(root_ / "assets/audio/sounds.json") << text;
        qe::SoundBank::Reload();
    }
    // The reference result, rendered straight from the current definition past cache and baked
    // files. The name must be defined, as the pointer from Find is not checked.
    std::vector<int16_t> Rendered(const std::string& name) {
        return qe::Synth::Render(*qe::SoundBank::Find(name), name);
    }

    std::string oldRoot_, oldEnv_;
    fs::path root_;
};

TEST_F(BakedSoundsTest, AClipComesFromItsBakedFileExactlyAsSynthesised) {
    ASSERT_TRUE(qe::BakedSounds::Bake((root_ / "baked").string()));
    std::vector<int16_t> pcm;
    ASSERT_TRUE(qe::BakedSounds::Read("pop", *qe::SoundBank::Find("pop"), pcm));
    EXPECT_EQ(pcm, Rendered("pop"));
    // The baked file is what loads: a different recording under the same
    // fingerprint comes through as it is.
    const std::vector<int16_t> other = audio_test::Sine(0.05, 1000);
    // 0.05 s is 2205 frames against 8820 for the 0.2 s "pop", so a freshly synthesised clip could
    // not pass for this one.
    ASSERT_TRUE(qe::Synth::WriteWav((root_ / "baked/pop.wav").string(), other));
    qe::AudioClip* c = qe::AudioClip::Load("pop");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples(), other);
    // Samples read from a baked file still report "synth" as their source.
    EXPECT_EQ(c->source(), "synth");
}

// Whatever is wrong with the baked folder, the clip is the definition's sound.
TEST_F(BakedSoundsTest, AStaleOrBrokenBakeFallsBackToSynthesising) {
    ASSERT_TRUE(qe::BakedSounds::Bake((root_ / "baked").string()));
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"definition changed",
         [&] { WriteDefs(R"({"pop": {"layers": [{"freq": 880, "duration": 0.25}]}})"); }},
        {"file broken", [&] { std::ofstream(root_ / "baked/pop.wav") << "RIFF nothing"; }},
        {"file gone", [&] { fs::remove(root_ / "baked/pop.wav"); }},
        {"no folder", [&] { setenv("QUILLO_SOUNDS", (root_ / "nowhere").c_str(), 1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each round needs a good bake and the right folder again, since the round before may have
        // damaged the file or redirected the variable.
        ASSERT_TRUE(qe::BakedSounds::Bake((root_ / "baked").string()));
        setenv("QUILLO_SOUNDS", (root_ / "baked").c_str(), 1);
        k.spoil();
        // Without this, later rounds would get "pop" from memory and never reach the spoiled bake.
        qe::AudioClip::ClearCache();
        qe::AudioClip* c = qe::AudioClip::Load("pop");
        ASSERT_NE(c, nullptr);
        // Rendered after the spoiling, so in the first case it is the new 880 Hz sound and a stale
        // 440 Hz file would be caught.
        EXPECT_EQ(c->samples(), Rendered("pop"));
        WriteDefs(R"({"pop": {"layers": [{"freq": 440, "duration": 0.2}]},
                      "hum": {"layers": [{"wave": "saw", "freq": 110, "duration": 0.3}]}})");
    }
}

TEST_F(BakedSoundsTest, PreloadPutsEveryDefinitionInTheCache) {
    ASSERT_TRUE(qe::BakedSounds::Bake((root_ / "baked").string()));
    EXPECT_EQ(qe::AudioClip::PreloadAll(), 2);
    fs::remove_all(root_ / "baked");
    // Already in memory: nothing is read or rendered again.
    qe::AudioClip* hum = qe::AudioClip::Load("hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->samples(), Rendered("hum"));
}

// The build renders the game's own sounds: every shipped definition has a
// baked file that matches it, so none is synthesised while the game runs.
TEST(ShippedSounds, EveryDefinitionIsBakedByTheBuild) {
    const std::string old = qe::AssetRoot();
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    qe::SoundBank::Reload();
    const std::vector<std::string> names = qe::SoundBank::Names();
    // Keeps the loop below from passing merely because no definitions were found.
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        std::vector<int16_t> pcm;
        EXPECT_TRUE(qe::BakedSounds::Read(name, *qe::SoundBank::Find(name), pcm))
            << name << " in " << qe::BakedSounds::Dir();
        EXPECT_FALSE(pcm.empty()) << name;
    }
    qe::SetAssetRoot(old);
    qe::SoundBank::Reload();
}

}  // namespace
