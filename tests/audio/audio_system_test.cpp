/*
 * Drives the shared audio system with and without a working device. With no device, calls must
 * become quiet no-ops; with one, channel count, voices and clips are followed across a shutdown.
 * Both tests use the same singleton and clip cache, so each closes the device and clears the cache
 * before it ends.
 */
#include "platform/audio/audio_system.hpp"

#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

TEST(AudioSystem, WithoutADeviceEverythingRunsSilentlyAfterOneLogLine) {
    qe::AudioSystem& sys = qe::AudioSystem::Get();
    // Init keeps a device that is already open, so without this Shutdown the failing driver might
    // not be tried at all.
    sys.Shutdown();
    qe::ClearLog();
    qe::AudioConfig missing;
    missing.driver = "no-such-driver";
    EXPECT_FALSE(sys.Init(missing));
    EXPECT_FALSE(sys.IsOpen());
    ASSERT_EQ(qe::LogLines().size(), 1u);
    EXPECT_NE(qe::LogLines()[0].text.find("running silently"), std::string::npos);

    // Every call stays safe and quiet.
    EXPECT_FALSE(sys.Init());
    qe::World::Get().BeginAwakeBatch();
    auto* src = qe::GameObject::Create("speaker")->AddComponent<qe::AudioSource>();
    src->clip = "music_loop";
    src->loop = true;
    qe::World::Get().EndAwakeBatch();
    src->Play();
    src->PlayOneShot("coin");
    src->PlayOneShot(qe::AudioClip::Create("tone", audio_test::Sine(0.1, 440)));
    src->SetMute(true);
    src->SetVolume(0.3f);
    src->Pause();
    src->UnPause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->channel(), -1);
    src->Stop();
    sys.SetMasterVolume(0.5f);
    EXPECT_EQ(sys.BusyChannels(), 0);
    EXPECT_EQ(sys.ChannelVolume(0), 0);
    sys.Stop({3, 42});
    // "tone" is the clip created above, found again by name; the voice is invalid for want of a
    // device, not of a clip.
    EXPECT_FALSE(sys.Play(*qe::AudioClip::Load("tone"), true, 1).valid());
    qe::World::Get().Step(1.0f / 60);
    qe::World::Get().Reset();
    EXPECT_EQ(qe::LogLines().size(), 1u);

    // A later start with a working driver opens the device.
    sys.Shutdown();
    // The same default Init returned false above: a failed start is remembered until Shutdown
    // clears it.
    EXPECT_TRUE(sys.Init());
    EXPECT_TRUE(sys.Play(*qe::AudioClip::Load("tone"), false, 1).valid());
    qe::AudioClip::ClearCache();
    sys.SetMasterVolume(1);
    sys.Shutdown();
}

TEST(AudioSystem, OpensTheDummyDeviceWithTheRequestedChannels) {
    qe::AudioSystem& sys = qe::AudioSystem::Get();
    qe::AudioConfig twelve, forty;
    twelve.channels = 12;
    forty.channels = 40;
    ASSERT_TRUE(sys.Init(twelve));
    EXPECT_TRUE(sys.IsOpen());
    EXPECT_EQ(sys.channelCount(), 12);
    EXPECT_TRUE(sys.Init(forty)) << "a second Init keeps the open device";
    EXPECT_EQ(sys.channelCount(), 12);

    // Two seconds of sound, so the voice cannot run out by itself before the checks around
    // Shutdown.
    qe::AudioClip* c = qe::AudioClip::Create("tone", audio_test::Sine(2.0, 440));
    const qe::AudioVoice v = sys.Play(*c, false, 1);
    ASSERT_TRUE(v.valid());
    EXPECT_TRUE(sys.IsActive(v));
    sys.Shutdown();
    EXPECT_FALSE(sys.IsActive(v));
    EXPECT_EQ(sys.BusyChannels(), 0);

    // Clips outlive the device and play again once it reopens.
    ASSERT_TRUE(sys.Init());
    EXPECT_TRUE(sys.IsActive(sys.Play(*qe::AudioClip::Load("tone"), false, 1)));
    qe::AudioClip::ClearCache();
    sys.Shutdown();
}

}  // namespace
