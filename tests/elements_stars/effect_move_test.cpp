/*
 * Checks a pool of coins, stars and sparkles that is reused to fly rewards across the screen. The
 * tests build a small pool with hidden items, start a burst and step time, then check that the
 * items were lent to the popup and came back hidden under the pool. The end sound is observed
 * through the one-shot channels of a test audio source. The pool is also reached as a single
 * instance and through a call by name.
 */
#include "elements/effect_move.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/world.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"
#include "play/dynamic_call.hpp"
#include "services/audio_manager.hpp"

using namespace quillo;

namespace {

class EffectMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        // A fixed seed makes random choices in the burst repeat from run to run.
        qe::Random::InitState(7);
    }
    void TearDown() override {
        // The world goes first, so its audio sources are gone before the audio system is shut
        // down.
        qe::World::Get().Reset();
        qe::AudioSystem::Get().Shutdown();
    }
    EffectMove* MakePool(int coins, int waves) {
        // The lists are filled inside the batch, so the pool component has its items before it
        // wakes.
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* root = qe::GameObject::Create("EffectMove");
        auto* fx = root->AddComponent<EffectMove>();
        for (int i = 0; i < coins; ++i) fx->L_CoinMove.emplace_back(Item("Coin", root));
        for (int i = 0; i < 2; ++i) fx->L_StarMove.emplace_back(Item("Star", root));
        for (int i = 0; i < waves; ++i) fx->effectWave.emplace_back(Item("Wave", root));
        fx->VodoroDie.Reset(Item("VodoroDie", root));
        qe::World::Get().EndAwakeBatch();
        Frames(1);
        return fx;
    }
    static qe::GameObject* Item(const char* name, qe::GameObject* parent) {
        qe::GameObject* go = qe::GameObject::Create(name, &parent->transform());
        // Items begin hidden under the pool's root, the same state the tests expect after a
        // flight.
        go->SetActive(false);
        return go;
    }
    // The one-shot source of an audio manager whose coin-burst start is silent
    // and whose end sound is long enough to stay audible for the whole test.
    qe::AudioSource* MakeAudio() {
        qe::AudioSystem::Get().Init();
        qe::AudioClip::Create("test_quiet", {});
        // That is 441000 samples, 5 s for two channels at 44.1 kHz, while the test that uses it
        // lasts about 2.4 s. The samples can be zero because the test counts channels and does not
        // listen.
        qe::AudioClip::Create("test_long", std::vector<int16_t>(44100 * 2 * 5, 0));
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create("Audio");
        auto* am = go->AddComponent<AudioManager>();
        auto* src = go->AddComponent<qe::AudioSource>();
        src->playOnAwake = false;
        am->audioSource.Reset(src);
        am->soundCoinMoveFirst = "test_quiet";
        am->soundCoinMoveEnd = "test_long";
        qe::World::Get().EndAwakeBatch();
        Frames(1);
        return src;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    // Adding 0.5 rounds to the nearest step; plain truncation could lose one when a product such
    // as 0.7 * 60 falls just under 42.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

TEST_F(EffectMoveTest, TwoBurstsInQuickSuccessionPlayTheEndSoundOnceAfterTheSecond) {
    qe::AudioSource* fx = MakeAudio();
    // If audio did not open, the channel list could be empty for the wrong reason and the first
    // check below would pass.
    ASSERT_TRUE(qe::AudioSystem::Get().IsOpen());
    // Twenty coins are enough for two bursts of ten, so the second burst need not take a coin
    // still in flight.
    EffectMove* pool = MakePool(20, 2);
    qe::GameObject* popup = qe::GameObject::Create("Popup");
    pool->animate({0, 0, 0}, {2, 3, 0}, &popup->transform());
    Seconds(0.5f);
    pool->animate({0, 0, 0}, {2, 3, 0}, &popup->transform());
    Seconds(0.7f);  // 1.2 s after the first burst, 0.7 s after the second
    EXPECT_TRUE(fx->oneShotChannels().empty()) << "the second burst restarted the wait";
    Seconds(0.15f);
    // The wait now ends between 0.7 and 0.85 s after the second burst. Counted from the first
    // burst, it would have been over by the earlier check at 1.2 s.
    EXPECT_EQ(fx->oneShotChannels().size(), 1u);
    Seconds(1.0f);
    // The long clip is still playing, so a second playback would show up as a second channel.
    EXPECT_EQ(fx->oneShotChannels().size(), 1u) << "played once";
}

TEST_F(EffectMoveTest, ABurstCyclesThroughASmallPoolAndEveryCoinComesHome) {
    EffectMove* pool = MakePool(3, 2);
    qe::GameObject* popup = qe::GameObject::Create("Popup");
    pool->animate({0, 0, 0}, {2, 3, 0}, &popup->transform());
    // The index wraps around: ten steps through slots 0, 1, 2 leave it at 1, ready for the next
    // burst.
    EXPECT_EQ(pool->indexCoin, 10 % 3) << "ten coins from a pool of three";
    for (auto& c : pool->L_CoinMove) {
        // Checked before any step, so animate itself shows the coins and moves them under the
        // popup.
        EXPECT_TRUE(c->activeSelf());
        EXPECT_EQ(c->transform().parent(), &popup->transform());
    }
    Seconds(1.2f);  // longest flight: 0.6 s out + 0.5 s in
    for (auto& c : pool->L_CoinMove) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->transform().parent(), &pool->transform());
        // Each coin was used more than once, yet it must rest at the burst's target and not at the
        // spot of some earlier flight.
        EXPECT_NEAR(c->transform().position().x, 2, 1e-3f);
        EXPECT_NEAR(c->transform().position().y, 3, 1e-3f);
    }
    // Whatever sparkles showed are under the popup until reCoin takes them back.
    pool->reCoin();
    for (auto& w : pool->effectWave) {
        EXPECT_FALSE(w->activeSelf());
        EXPECT_EQ(w->transform().parent(), &pool->transform());
    }
}

TEST_F(EffectMoveTest, StarsLandInTheParentsOwnCoordinates) {
    EffectMove* pool = MakePool(1, 1);
    qe::GameObject* gate = qe::GameObject::Create("Gate");
    gate->transform().SetPosition({10, 0, 0});
    pool->animateStar({0, 0, 0}, {1, 1, 0}, &gate->transform());
    Seconds(1.2f);
    qe::GameObject* s = pool->L_StarMove[0].Get();
    EXPECT_FALSE(s->activeSelf());
    // The target (1, 1) is read relative to the gate at x = 10, so the star ends at world x = 10 +
    // 1 = 11. Read as a world position it would end at 1.
    EXPECT_NEAR(s->transform().position().x, 11, 1e-3f);
    EXPECT_NEAR(s->transform().position().y, 1, 1e-3f);
}

TEST_F(EffectMoveTest, OneInstanceForTheWholeRunReachableByName) {
    EffectMove* first = MakePool(1, 1);
    EXPECT_EQ(EffectMove::Instance, first);
    EXPECT_TRUE(first->gameObject().keptAcrossLoads());
    // The second component gives way to the first, and its whole object is removed within a step,
    // not just the component.
    qe::GameObject::Create("Copy")->AddComponent<EffectMove>();
    Frames(1);
    EXPECT_EQ(EffectMove::Instance, first);
    EXPECT_EQ(qe::GameObject::Find("Copy"), nullptr);

    // A figure's death reaches it by its registered name.
    ASSERT_TRUE(CallIfPresent("EffectMove", "animateVodoroDie", {1.5f, -2.0f, 0.0f}));
    // The three numbers in the call are the world position where the effect must appear, and the
    // item must be switched on by the same call.
    qe::GameObject* fx = first->VodoroDie.Get();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FLOAT_EQ(fx->transform().position().x, 1.5f);
    EXPECT_FLOAT_EQ(fx->transform().position().y, -2.0f);
}

}  // namespace
