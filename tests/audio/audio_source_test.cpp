/*
 * Plays short generated tones through audio sources and checks the resulting state of the mixer
 * channels: which channel is used, its volume, and whether a sound went on or was restarted. The
 * fixture opens the audio system, registers the tones by name and installs a callback that counts
 * ended sounds; tests build sources with MakeSource and read levels with Vol. A steady channel
 * number together with a count of zero shows that a sound was never interrupted. The audio system,
 * world and clip cache are shared singletons or globals, so TearDown resets them in a fixed order.
 */
#include "platform/audio/audio_source.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "audio_test_support.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

// Counts sounds that ended or were cut off, to tell a kept loop from a restarted one.
std::atomic<int> gFinished{0};
// SDL_mixer calls this from its audio thread when a sound runs out, and from the calling thread
// when a channel is halted, hence the atomic counter.
void OnFinished(int) {
    ++gFinished;
}

class AudioSourceTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(qe::AudioSystem::Get().Init()) << "the dummy driver opens";
        qe::AudioClip::Create("loop_tone", audio_test::Sine(1.0, 220));
        qe::AudioClip::Create("long_tone", audio_test::Sine(3.0, 330));
        qe::AudioClip::Create("blip", audio_test::Sine(0.02, 880));
        // The counter outlives a test, so it starts again from zero before the callback is
        // installed.
        gFinished = 0;
        Mix_ChannelFinished(OnFinished);
    }
    void TearDown() override {
        // Removed first, so sounds cut off by the steps below are not counted. The world goes
        // before the clip cache, so the sources are gone before the clips they play.
        Mix_ChannelFinished(nullptr);
        qe::World::Get().Reset();
        qe::AudioClip::ClearCache();
        // The volume table test leaves the master at 2, which would carry over to the next test.
        qe::AudioSystem::Get().SetMasterVolume(1);
        qe::AudioSystem::Get().Shutdown();
    }
    // Fields set before the source wakes, as a template would.
    qe::AudioSource* MakeSource(const std::string& clip, bool loop, bool playOnAwake, float volume = 1) {
        qe::World::Get().BeginAwakeBatch();
        auto* src = qe::GameObject::Create("speaker")->AddComponent<qe::AudioSource>();
        src->clip = clip;
        src->loop = loop;
        src->playOnAwake = playOnAwake;
        src->volume = volume;
        // The source wakes here with its fields in place, so one with playOnAwake is already
        // playing when it is returned.
        qe::World::Get().EndAwakeBatch();
        return src;
    }
    // The scale is SDL_mixer's, from 0 for silence to 128 for full volume.
    static int Vol(int channel) { return qe::AudioSystem::Get().ChannelVolume(channel); }
};

TEST_F(AudioSourceTest, MutingALoopKeepsItPlayingAndUnmutingRestoresItsVolume) {
    qe::AudioSource* music = MakeSource("loop_tone", true, true, 0.8f);
    ASSERT_TRUE(music->isPlaying());
    const int ch = music->channel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Vol(ch), 102);  // 0.8 of 128

    music->SetMute(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->channel(), ch);
    EXPECT_EQ(Vol(ch), 0);

    music->SetMute(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->channel(), ch);
    EXPECT_EQ(Vol(ch), 102);
    // A restart on the same channel would keep the channel number, so only this count can rule it
    // out.
    EXPECT_EQ(gFinished, 0) << "muting and unmuting never restarts the loop";
}

TEST_F(AudioSourceTest, ALoopOutlivesItsClipLengthWhileMuted) {
    qe::AudioClip::Create("short_loop", audio_test::Sine(0.02, 440));
    qe::AudioSource* loop = MakeSource("short_loop", true, true);
    loop->SetMute(true);
    qe::AudioSource* once = MakeSource("short_loop", false, true);  // same clip, started later
    // The one-shot started after the loop, so once it has ended the loop has outlasted one clip
    // length while muted. Both conditions are awaited because the callback and the playing state
    // need not change at the same instant.
    ASSERT_TRUE(audio_test::WaitFor([&] { return !once->isPlaying() && gFinished > 0; }));
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(Vol(loop->channel()), 0);
    EXPECT_EQ(gFinished, 1) << "only the one-shot ended";
}

TEST_F(AudioSourceTest, VolumeMapsToTheChannelThroughTheMasterVolume) {
    qe::AudioSource* src = MakeSource("loop_tone", true, true);
    const int ch = src->channel();
    // The expected level is volume times master times 128, kept within 0 to 128: 0.5 with 0.5
    // gives 32, 1.5 with 1 gives 128, and -1 gives 0.
    struct Case {
        float volume, master;
        int channelVolume;
    } cases[] = {{1, 1, 128}, {0.5f, 1, 64}, {0.25f, 1, 32},   {0, 1, 0}, {1.5f, 1, 128},
                 {-1, 1, 0},  {1, 0.5f, 64}, {0.5f, 0.5f, 32}, {1, 0, 0}, {1, 2, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
        qe::AudioSystem::Get().SetMasterVolume(c.master);
        src->SetVolume(c.volume);
        EXPECT_EQ(Vol(ch), c.channelVolume);
    }
    EXPECT_EQ(gFinished, 0);
}

TEST_F(AudioSourceTest, FieldsWrittenDirectlyApplyOnTheNextFrame) {
    qe::AudioSource* src = MakeSource("loop_tone", true, true);
    const int ch = src->channel();
    src->volume = 0.5f;
    // Writing the field does not reach the mixer by itself, unlike SetVolume and SetMute; the
    // source applies it during the step.
    qe::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Vol(ch), 64);
    src->mute = true;
    qe::World::Get().Step(1.0f / 60);
    EXPECT_EQ(Vol(ch), 0);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTheirOwnChannelsAndFollowMute) {
    qe::AudioSource* sfx = MakeSource("loop_tone", true, true, 0.5f);
    const int loopChannel = sfx->channel();
    // The 3 s tone is long enough that both shots are still sounding when the channels are
    // counted.
    sfx->PlayOneShot("long_tone", 1.0f);
    sfx->PlayOneShot(qe::AudioClip::Load("long_tone"), 0.5f);
    const auto shots = sfx->oneShotChannels();
    ASSERT_EQ(shots.size(), 2u);
    const std::set<int> distinct = {loopChannel, shots[0], shots[1]};
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(qe::AudioSystem::Get().BusyChannels(), 3);
    // A one-shot's level is the source volume times its own scale: 0.5 x 1.0 x 128 is 64, and 0.5
    // x 0.5 x 128 is 32.
    EXPECT_EQ(Vol(shots[0]), 64);
    EXPECT_EQ(Vol(shots[1]), 32);

    sfx->SetMute(true);
    for (int ch : {loopChannel, shots[0], shots[1]}) EXPECT_EQ(Vol(ch), 0);
    sfx->SetMute(false);
    EXPECT_EQ(Vol(shots[1]), 32) << "a one-shot keeps its own scale";

    sfx->Stop();
    EXPECT_FALSE(sfx->isPlaying());
    // Stop ends the one-shots along with the loop.
    EXPECT_EQ(qe::AudioSystem::Get().BusyChannels(), 0);
}

TEST_F(AudioSourceTest, ChannelsGrowWhenEveryOneIsBusy) {
    // SetUp has already opened the system with its default configuration, so it is closed and
    // reopened with two channels.
    qe::AudioSystem::Get().Shutdown();
    qe::AudioConfig two;
    two.channels = 2;
    ASSERT_TRUE(qe::AudioSystem::Get().Init(two));
    qe::AudioClip::Create("long_tone", audio_test::Sine(3.0, 330));
    // The source does not play on awake, so the channels counted below all belong to its
    // one-shots.
    qe::AudioSource* sfx = MakeSource("", false, false);
    for (int i = 0; i < 5; ++i) sfx->PlayOneShot("long_tone");
    const auto shots = sfx->oneShotChannels();
    // Five distinct channels from a start of two show that no running shot was cut off to make
    // room.
    EXPECT_EQ(std::set<int>(shots.begin(), shots.end()).size(), 5u);
    EXPECT_GE(qe::AudioSystem::Get().channelCount(), 5);
}

TEST_F(AudioSourceTest, AChannelReusedByAnotherSourceIsNotTouched) {
    qe::AudioSource* a = MakeSource("", false, false);
    a->PlayOneShot("blip");
    const int ch = a->oneShotChannels().at(0);
    // isPlaying also covers one-shots, so this waits until the blip has ended and its channel is
    // free.
    ASSERT_TRUE(audio_test::WaitFor([&] { return !a->isPlaying(); }));
    qe::AudioSource* b = MakeSource("long_tone", false, true);
    ASSERT_EQ(b->channel(), ch) << "the freed channel is the first free one";
    // The old source must have given up this channel number. Otherwise the mute would drop b to 0
    // and the stop would silence it.
    a->SetMute(true);
    a->Stop();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(Vol(ch), 128);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayRestarts) {
    qe::AudioSource* src = MakeSource("loop_tone", true, true);
    const int ch = src->channel();
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    // Asks SDL_mixer directly, so the source's own flag is not the only evidence.
    EXPECT_TRUE(Mix_Paused(ch));
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(gFinished, 0);

    src->Play();  // from the start, on the same channel
    EXPECT_EQ(src->channel(), ch);
    // Play cuts off the running sound before starting again, which counts as one ended sound;
    // Pause and UnPause above left the count at 0.
    EXPECT_EQ(gFinished, 1);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    qe::AudioSource* src = MakeSource("loop_tone", true, true);
    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(qe::AudioSystem::Get().BusyChannels(), 0);
    // Enabling plays again because playOnAwake is set, though the object was created only once.
    src->gameObject().SetActive(true);
    EXPECT_TRUE(src->isPlaying());

    qe::AudioSource* quiet = MakeSource("loop_tone", true, false);
    EXPECT_FALSE(quiet->isPlaying());
    qe::Destroy(&src->gameObject());
    qe::World::Get().Step(1.0f / 60);
    // The silent source still exists here, so a count of 0 shows both that it holds no channel and
    // that destroying the other released its own.
    EXPECT_EQ(qe::AudioSystem::Get().BusyChannels(), 0);
}

TEST_F(AudioSourceTest, AMissingClipPlaysNothing) {
    qe::ClearLog();
    qe::AudioSource* src = MakeSource("no_such_clip", true, true);
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot("no_such_clip_either");
    src->PlayOneShot(static_cast<qe::AudioClip*>(nullptr));
    EXPECT_FALSE(src->isPlaying());
    // One line for each of the two unknown names; the null clip adds none.
    EXPECT_EQ(qe::LogLines().size(), 2u);
}

TEST_F(AudioSourceTest, ShippedDefinitionsPlayThroughASource) {
    // SetUp creates neither "music_loop" nor "coin", so both have to be found through the asset
    // root in force.
    qe::AudioSource* src = MakeSource("music_loop", true, true);
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot("coin");
    EXPECT_EQ(src->oneShotChannels().size(), 1u);
}

TEST_F(AudioSourceTest, IsRegisteredWithItsFieldsAndOperations) {
    const qe::TypeInfo* info = qe::TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"clip", "volume", "loop", "mute", "playOnAwake", "pitch"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const char* op : {"Play", "Stop", "Pause", "UnPause", "PlayOneShot", "SetMute", "SetVolume"})
        EXPECT_NE(info->FindOperation(op), nullptr) << op;

    qe::AudioSource* src = MakeSource("loop_tone", true, true);
    std::string err;
    // Operations are called by name with a JSON array of arguments, and `err` supplies the failure
    // message.
    ASSERT_TRUE(qe::TypeRegistry::Call(*src, "SetMute", qe::Json::array({true}), err)) << err;
    EXPECT_EQ(Vol(src->channel()), 0);
    ASSERT_TRUE(qe::TypeRegistry::Call(*src, "PlayOneShot", qe::Json::array({"long_tone", 1.0}), err)) << err;
    // The source is still muted from the call above; a muted one-shot takes a channel all the
    // same.
    EXPECT_EQ(src->oneShotChannels().size(), 1u);
}

}  // namespace
