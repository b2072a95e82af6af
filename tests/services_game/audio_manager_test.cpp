/*
 * Exercises the audio manager with real sources, reading back volume, mute and one-shot channels
 * instead of listening to output. Volume follows the stored switches for sound and music, while
 * mute selects which loops are heard, so a silenced loop keeps playing. The fixture wires a full
 * set of sources and runs one frame before a test acts. Button tests call the pointer handlers
 * directly, so no event system or hit testing is involved.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/world.hpp"
#include "platform/input/pointer_event_data.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/action_list.hpp"
#include "platform/ui/button.hpp"
#include "play/refused_tap.hpp"
#include "services/audio_manager.hpp"
#include "services/ripple_button.hpp"

using namespace quillo;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::AudioSystem::Get().Init();
    }
    void TearDown() override {
        // Objects go first, so the sources are destroyed while the audio system is still running.
        qe::World::Get().Reset();
        qe::AudioSystem::Get().Shutdown();
    }
    qe::AudioSource* Source(const char* name, const char* clip, bool loop) {
        auto* s = qe::GameObject::Create(name)->AddComponent<qe::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        // Loops start by themselves; the effects source stays idle until a one-shot is asked for.
        s->playOnAwake = loop;
        return s;
    }
    AudioManager* Make() {
        // Creation and wiring share one awake batch, so the sources are assigned before the batch
        // ends and the first frame runs.
        qe::World::Get().BeginAwakeBatch();
        auto* am = qe::GameObject::Create("Audio")->AddComponent<AudioManager>();
        am->audioSource.Reset(Source("fx", "click", false));
        am->audiofoot.Reset(Source("foot", "music_loop", true));
        am->audioLever.Reset(Source("lever", "music_loop", true));
        am->audioUI.Reset(Source("menu", "music_loop", true));
        am->audioGamePlay_0.Reset(Source("game0", "music_loop", true));
        am->audioGamePlay_1.Reset(Source("game1", "music_loop", true));
        qe::World::Get().EndAwakeBatch();
        qe::World::Get().Step(1 / 60.f);
        return am;
    }
};

TEST_F(AudioManagerTest, StoredSwitchesSilenceFromTheFirstFrame) {
    // Both switches must be stored before Make, which runs the first frame.
    qe::Prefs::SetInt("Sound", 0);
    qe::Prefs::SetInt("Music", 0);
    AudioManager* am = Make();
    for (auto* s : {am->audioSource.Get(), am->audiofoot.Get(), am->audioLever.Get()}) EXPECT_EQ(s->volume, 0.0f);
    for (auto* s : {am->audioUI.Get(), am->audioGamePlay_0.Get(), am->audioGamePlay_1.Get()}) EXPECT_EQ(s->volume, 0.0f);
    am->setAudio(1);
    EXPECT_EQ(am->audioSource->volume, 1.0f);
    EXPECT_EQ(am->audioUI->volume, 0.0f) << "music follows its own switch";
}

TEST_F(AudioManagerTest, GameplayTracksTakeTurnsAndTheMenuGoesQuiet) {
    AudioManager* am = Make();
    // The first call picks track 0 and the next one track 1, with the other track muted each time.
    am->MusicGamePlay();
    EXPECT_TRUE(am->audioUI->mute);
    EXPECT_FALSE(am->audioGamePlay_0->mute);
    EXPECT_TRUE(am->audioGamePlay_1->mute);
    am->MusicGamePlay();
    EXPECT_TRUE(am->audioGamePlay_0->mute);
    EXPECT_FALSE(am->audioGamePlay_1->mute);
    EXPECT_TRUE(am->audioGamePlay_1->isPlaying()) << "muting never stops a loop";
    am->MusicMuteGame();
    EXPECT_TRUE(am->audioUI->mute && am->audioGamePlay_0->mute && am->audioGamePlay_1->mute);
}

TEST_F(AudioManagerTest, CharacterSoundsAndLoops) {
    AudioManager* am = Make();
    // Runs before any clip is set and must leave no channel behind, so the single channel counted
    // below belongs to figure 0.
    am->soundDieCharacter(3);
    EXPECT_TRUE(am->audioSource->oneShotChannels().empty()) << "figure 3 has no death sound";
    am->soundDieDarivo = "click";  // the template's clip for the hero's death
    am->soundDieCharacter(0);
    EXPECT_EQ(am->audioSource->oneShotChannels().size(), 1u);
    // The argument says whether the loop is heard, not whether it is muted: false mutes, true
    // unmutes. The lever behaves the same way.
    am->muteAudioFoot(false);
    EXPECT_TRUE(am->audiofoot->mute);
    am->muteAudioFoot(true);
    EXPECT_FALSE(am->audiofoot->mute);
    EXPECT_TRUE(am->audiofoot->isPlaying());
    am->audioWheel.Reset();
    am->muteAudioWheel(true);  // no wheel source: nothing happens
    am->muteAudioLever(false);
    EXPECT_TRUE(am->audioLever->mute);
}

// A dimmed HUD button answers a tap with the refusal sound; one that can act stays quiet.
TEST_F(AudioManagerTest, RefusedTapSoundsOnlyWhileItsButtonCannotAct) {
    AudioManager* am = Make();
    am->soundBtnBuyError = "click";
    // Both components sit on the same object, and the button's interactable state decides whether
    // the refusal sounds.
    qe::GameObject* go = qe::GameObject::Create("HintButton");
    auto* button = go->AddComponent<qe::Button>();
    auto* refusal = go->AddComponent<RefusedTap>();
    qe::PointerEventData tap;
    refusal->OnPointerClick(tap);
    EXPECT_TRUE(am->audioSource->oneShotChannels().empty()) << "the button acts; no refusal";
    button->SetInteractable(false);
    refusal->OnPointerClick(tap);
    EXPECT_EQ(am->audioSource->oneShotChannels().size(), 1u);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
    AudioManager* first = Make();
    qe::GameObject::Create("Audio2")->AddComponent<AudioManager>();
    // The duplicate is looked up only after a frame, which gives its removal time to take effect.
    qe::World::Get().Step(1 / 60.f);
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_EQ(qe::GameObject::Find("Audio2"), nullptr);
}

TEST_F(AudioManagerTest, RippleButtonShrinksWhilePressedAndActsOncePerEnable) {
    auto* b = qe::GameObject::Create("Btn")->AddComponent<RippleButton>();
    b->invokeOnce = true;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    qe::World::Get().Step(1 / 60.f);
    qe::PointerEventData e{};
    b->OnPointerDown(e);
    // Halfway through, a scale of 0.95 fits a steady shrink from 1 towards 0.9. At that rate one
    // frame changes it by about 0.017, so the 0.02 tolerance allows for a frame either way.
    for (int i = 0; i < 3; ++i) qe::World::Get().Step(1 / 60.f);  // 0.05 s into the 0.1 s shrink
    EXPECT_NEAR(b->transform().localScale().x, 0.95f, 0.02f);
    b->OnPointerUp(e);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f) << "released: back at once";
    b->OnPointerClick(e);
    // With invokeOnce set, the second click is swallowed and the count stays at 1.
    b->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    // Switching the object off and on enables the button anew, which allows one more click.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    b->OnPointerClick(e);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
