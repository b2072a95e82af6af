/*
 * Exercises the hub from level start to removal, along with progress, the wallets, the heart
 * countdown and the freezing of time. Most tests seed preferences, build the hub, call one of its
 * methods, step some frames and then compare objects, labels and stored values. The closed-time
 * and format tests need no hub and work on the clock and the preferences alone.
 */
#include <stdexcept>

#include "elements/star.hpp"
#include "flow/heart_clock.hpp"
#include "hub_fixture.hpp"
#include "play/level_manager.hpp"
#include "progress/date_stamp.hpp"
#include "platform/core/log.hpp"
#include "progress/keysave.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

// The hub takes its index from the stored Level, so the template for level 1 is spawned. The index
// and transform are checked straight after the spawn, the stars only once a frame has run: star 1,
// marked as taken, is hidden, while the others have their key and level filled in.
TEST_F(HubTest, SpawningPlacesTheTemplateAndSetsItUpBeforeItsFirstFrame) {
    Prefs::SetInt("Level", 1);
    Prefs::SetInt("start_L_1_1", 1);  // the middle star was taken in an earlier win
    Prefs::SetInt("StarGetInlevel_1", 1);
    MakeHub();
    ASSERT_EQ(hub->indexlevel, 1);
    hub->btnstartgaemplay();
    qe::GameObject* level = hub->OldLevel.Get();
    ASSERT_NE(level, nullptr);
    auto* lm = level->GetComponent<LevelManager>();
    EXPECT_EQ(lm->indexLevel, 1) << "set before the template's first frame";
    EXPECT_EQ(level->transform().position(), (qe::Vec3{0, 0.8f, 0}));
    EXPECT_EQ(level->transform().localScale(), (qe::Vec3{1, 1, 1}));
    EXPECT_EQ(Prefs::GetInt("Playing"), 1);
    EXPECT_FALSE(hub->SelectMap->activeSelf());
    EXPECT_TRUE(hub->GamePlayUI->activeSelf());
    Frames(1);
    EXPECT_EQ(lm->indexstar, 1);
    EXPECT_FALSE(lm->l_Star[1]->gameObject().activeSelf());
    EXPECT_EQ(lm->l_Star[0]->namestar, "start_L_1_0");
    EXPECT_EQ(lm->l_Star[2]->level, 1);
}

// Two held stars occupy slots 0 and 1, so the new one lands in slot 2. The win then raises
// StarGetInlevel_0 from 2 to 3, while the wallet gains just the 1 new star. StarGetInLevel, with a
// capital L and no level number, is a separate key.
TEST_F(HubTest, StarsCollectedInTheRunFillSlotsAndAreRecordedAtTheWin) {
    Prefs::SetInt("StarGetInlevel_0", 2);
    MakeHub();
    hub->btnstartgaemplay();
    hub->starInLevel = 2;
    hub->ChechGetStarInLevel("start_L_0_2", {1, 1, 0});
    Frames(60);
    EXPECT_TRUE(hub->L_starComplite[2]->activeSelf()) << "third slot after two held stars";
    EXPECT_FALSE(hub->starMove[0]->activeSelf());
    hub->CompliteLevel();
    EXPECT_EQ(Prefs::GetInt("start_L_0_2"), 1);
    EXPECT_EQ(Prefs::GetInt("StarGetInlevel_0"), 3);
    EXPECT_EQ(Prefs::GetInt("StarGetInLevel"), 1);
    EXPECT_EQ(Prefs::GetInt("Wallet_Star"), 1);
}

// The two registered objects are not children of the level, so destroying it would not take them
// along; emptying the registries must. The pointer is the opposite case: it hangs inside the level
// and has to be moved out before the level is destroyed.
TEST_F(HubTest, RemovalRaisesTheWaterEventEmptiesRegistriesKeepsThePointerAndDestroysTheLevel) {
    MakeHub();
    hub->btnstartgaemplay();
    qe::Ref<qe::GameObject> level = hub->OldLevel;
    qe::Ref<qe::GameObject> moved(qe::GameObject::Create("MovedOut"));
    qe::Ref<qe::GameObject> onCanvas(qe::GameObject::Create("OnCanvas"));
    inGame->setParent(moved.Get());
    inCanvas->setParent(onCanvas.Get());
    control->StartChoosePlayer(nullptr);
    pointer->transform().SetParent(level->transform().Find("Hero/PointerAnchor"), false);
    int raised = 0;
    auto a = Keysave::ac_SoundWaterOff().Add([] { throw std::runtime_error("sensor gone"); });
    auto b = Keysave::ac_SoundWaterOff().Add([&] { ++raised; });
    hub->nextlevelInWin();
    Frames(1);
    // Both handlers must be removed before the test ends, because the second one captures a local
    // by reference.
    Keysave::ac_SoundWaterOff().Remove(a);
    Keysave::ac_SoundWaterOff().Remove(b);
    EXPECT_EQ(raised, 1) << "a throwing handler does not stop the others";
    EXPECT_FALSE(level);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(onCanvas);
    EXPECT_TRUE(inGame->trash.empty());
    EXPECT_TRUE(inCanvas->trash.empty());
    EXPECT_NE(qe::GameObject::Find("Pointer"), nullptr) << "the marker survives the level";
    EXPECT_FALSE(hub->GamePlayUI->activeSelf());
}

TEST_F(HubTest, RestartWaitsUntilTheOldInstanceIsGone) {
    MakeHub();
    hub->btnstartgaemplay();
    qe::Ref<qe::GameObject> first = hub->OldLevel;
    hub->playLevel();
    EXPECT_EQ(hub->OldLevel.Get(), first.Get()) << "nothing new before the old one is destroyed";
    Frames(1);
    EXPECT_FALSE(first);
    Frames(10);
    ASSERT_TRUE(hub->OldLevel);
    EXPECT_NE(hub->OldLevel.Get(), first.Get());
    // Destroyed objects can still be in the world's list, so the count skips them.
    int levels = 0;
    for (auto& go : qe::World::Get().objects())
        if (!go->IsDestroyed() && go->name == "Level") ++levels;
    EXPECT_EQ(levels, 1) << "only one level instance at a time";
    EXPECT_TRUE(hub->LoadGamePlay->activeSelf());
}

TEST_F(HubTest, AMissingTemplateSendsThePlayerBackToTheMap) {
    Prefs::SetInt("Level", 7);  // no fixture file for 7
    MakeHub();
    hub->btnstartgaemplay();
    EXPECT_FALSE(hub->OldLevel);
    EXPECT_TRUE(hub->SelectMap->activeSelf());
    EXPECT_FALSE(hub->GamePlayUI->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    bool logged = false;
    for (auto& l : qe::LogLines()) logged |= l.error && l.text.find("Levels/7") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(HubTest, AdvancingMovesTheFrontierOnlyFromTheFrontierAndOnce) {
    // frontier is the stored Level, index the level being left. Level moves only when the two are
    // equal, the WinLv guard is unset and the last level, 250, is not yet reached; LevelHere
    // follows it only for a win. The index itself advances in any case up to 250: leaving 2 with
    // the frontier at 5 gives index 3 and leaves Level at 5.
    struct Case {
        int frontier, index;
        bool forWin;
        bool alreadyWon;
        int indexAfter, levelAfter, levelHereAfter;
    };
    const Case cases[] = {
        {3, 3, true, false, 4, 4, 4},     // cleared the frontier
        {3, 3, false, false, 4, 4, 0},    // skipped it: LevelHere untouched
        {5, 2, true, false, 3, 5, 0},     // below the frontier
        {3, 3, true, true, 4, 3, 0},      // guard already set
        {249, 249, true, false, 250, 250, 250},
        {250, 250, true, false, 250, 250, 0},  // all cleared: the index stays
    };
    for (const auto& c : cases) {
        // Run again for each row, so the world and preferences of the previous row cannot leak in.
        SetUp();
        Prefs::SetInt("Level", c.frontier);
        if (c.alreadyWon) Prefs::SetInt(Keysave::WinLv(c.frontier), 1);
        MakeHub();
        hub->indexlevel = c.index;
        c.forWin ? hub->getlevelForWin() : hub->getlevel();
        EXPECT_EQ(hub->indexlevel, c.indexAfter) << c.frontier << "/" << c.index;
        EXPECT_EQ(Prefs::GetInt("Level"), c.levelAfter) << c.frontier << "/" << c.index;
        EXPECT_EQ(Prefs::GetInt("LevelHere"), c.levelHereAfter) << c.frontier << "/" << c.index;
        if (c.levelAfter != c.frontier) {
            EXPECT_EQ(Prefs::GetInt(Keysave::WinLv(c.frontier)), 1);
            // Goes back to the level just left: index 3 with Level now at 4 must not push Level to
            // 5.
            hub->indexlevel = c.index;
            hub->getlevel();
            EXPECT_EQ(Prefs::GetInt("Level"), c.levelAfter) << "a second advance from the same level does nothing";
        }
    }
}

// Ten levels share a picture and the sixteen pictures repeat: 159 / 10 is 15, 160 / 10 is 16 and
// wraps to 0, and 249 gives 24, which wraps to 8.
TEST_F(HubTest, BackgroundTable) {
    const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {159, 15}, {160, 0}, {165, 0}, {249, 8}};
    for (auto [level, bg] : cases) EXPECT_EQ(CanvasManager::BackgroundFor(level), bg) << level;
}

TEST_F(HubTest, WalletRules) {
    MakeHub();
    // Taking away the current count reaches 0 whatever the starting number of hearts is.
    hub->SetHeath(-hub->heath);
    hub->SetHeath(-1);
    EXPECT_EQ(hub->heath, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("Heath", -1), 0);
    EXPECT_EQ(Text(hub->txtHeath), "0");
    hub->setHind(-5);
    EXPECT_EQ(Prefs::GetInt("totalHind"), 0);
    hub->setHind(200000);
    EXPECT_EQ(Prefs::GetInt("totalHind"), 100000);
    hub->SetStar(-3);
    EXPECT_EQ(Prefs::GetInt("Wallet_Star"), -3) << "stars are not clamped";
    hub->SetCoin(450);
    EXPECT_EQ(Prefs::GetInt("Coin"), 450) << "written at once";
    Frames(2);
    EXPECT_NE(Text(hub->txtTtalCoin), "450") << "the text counts up";
    Frames(40);
    EXPECT_EQ(Text(hub->txtTtalCoin), "450");
    hub->SetCoin(7);  // under 30: still ends
    Frames(20);
    EXPECT_EQ(Text(hub->txtTtalCoin), "457");
    // A deduction shows without stepping a frame, unlike a gain: 450 + 7 - 57 = 400.
    hub->SetCoin(-57);
    EXPECT_EQ(Text(hub->txtTtalCoin), "400");
}

TEST_F(HubTest, CountdownAddsAHeartAtZeroStopsAtFiveAndFreezesWithTime) {
    Prefs::SetInt("Heath", 4);
    Prefs::SetFloat("TimeHeath", 1.0f);
    MakeHub();
    EXPECT_TRUE(hub->setTimeHeath);
    qe::Time::SetTimeScale(0);
    hub->PausePopup->SetActive(true);  // keep the guard from thawing it
    Frames(120);
    EXPECT_EQ(hub->heath, 4) << "frozen time holds the countdown";
    // With the popup closed, the hub's own check restores the time scale. The saved second takes
    // about 60 frames, so 70 leave some to spare for the thaw.
    hub->PausePopup->SetActive(false);
    Frames(70);
    EXPECT_EQ(hub->heath, 5);
    EXPECT_EQ(Text(hub->txtTimeCountDown), "Full");
    EXPECT_FLOAT_EQ(hub->timeHeath, 1800.0f);
    Frames(200);
    EXPECT_EQ(hub->heath, 5);
    // Dropping below five restarts the countdown from the full 1800 seconds; one frame later about
    // 1799.98 are left, which reads 29:59.
    hub->SetHeath(-1);
    Frames(1);
    EXPECT_EQ(Text(hub->txtTimeCountDown), "29:59");
}

TEST_F(HubTest, NoNetworkShowsTheNoticeAndFreezesEveryFrameUntilItIsBack) {
    MakeHub();
    qe::Network::SetOverride(false);
    for (int i = 0; i < 3; ++i) {
        qe::Time::SetTimeScale(1);  // someone else thaws it: the guard freezes it again
        Frames(1);
        EXPECT_EQ(qe::Time::timeScale(), 0.0f);
        EXPECT_TRUE(hub->PopupNotInternet->activeSelf());
    }
    // Nothing else holds the game here, so the network's return both hides the notice and restores
    // the time scale.
    qe::Network::SetOverride(true);
    Frames(1);
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hub->PopupNotInternet->activeSelf());
}

// Two reasons to freeze overlap, and the end of one must not thaw the game while the other lasts.
// The popup is hidden directly, with no resume call, so the thaw has to come from the check in the
// next frame.
TEST_F(HubTest, PauseDialogStaysFrozenWhenTheNetworkReturns) {
    MakeHub();
    hub->OnPause();
    qe::Network::SetOverride(false);
    Frames(2);
    qe::Network::SetOverride(true);
    Frames(2);
    EXPECT_EQ(qe::Time::timeScale(), 0.0f);
    hub->PausePopup->SetActive(false);
    Frames(1);
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
}

// Time away first uses up the saved clock, which gives one heart, and then each further 1800
// seconds gives another, up to five. With 1 heart, 600 left and 4500 away: 600 brings heart 2,
// 3600 of the remaining 3900 bring hearts 3 and 4, and the last 300 leave 1500 on the clock.
// Reaching five resets the clock to 1800, while a count already above five leaves it untouched.
TEST(HeartCredit, ClosedAppTimeTable) {
    struct Case {
        const char* what;
        int hearts;
        float clock;      // saved seconds left
        double awaySec;   // negative: the clock was moved back
        int heartsAfter;
        float clockAfter;
    };
    const Case cases[] = {
        {"2 hearts, 10 min left, back after 75 min: full, clock held", 2, 600, 75 * 60, 5, 1800},
        {"1 heart, 10 min left, back after 75 min: 25 min to the next", 1, 600, 75 * 60, 4, 1500},
        {"3 hearts, full clock, closed 31 min: 29 min to the next", 3, 1800, 31 * 60, 4, 29 * 60},
        {"4 hearts, expired clock: exactly one heart", 4, 60, 10 * 3600, 5, 1800},
        {"4 hearts, clock ran out 5 min ago", 4, 60, 6 * 60, 5, 1800},
        {"clock not yet run out", 3, 900, 300, 3, 600},
        {"5 or more: nothing", 6, 42, 9000, 6, 42},
        {"clock moved backwards: capped at the period", 2, 600, -5000, 2, 1800},
        {"0 hearts, a day away", 0, 1800, 86400, 5, 1800},
    };
    for (const auto& c : cases) {
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        qe::Prefs::SetInt("Heath", c.hearts);
        qe::Prefs::SetFloat("TimeHeath", c.clock);
        // The stamp marks the moment the absence is measured from, so it is written before the
        // clock moves.
        DateStamp::Write();
        qe::Clock::Advance(c.awaySec);
        HeartClock::CreditClosedTime();
        EXPECT_EQ(qe::Prefs::GetInt("Heath"), c.heartsAfter) << c.what;
        EXPECT_FLOAT_EQ(qe::Prefs::GetFloat("TimeHeath"), c.clockAfter) << c.what;
        // A start killed after the credit starts again at the same moment: nothing more.
        HeartClock::CreditClosedTime();
        EXPECT_EQ(qe::Prefs::GetInt("Heath"), c.heartsAfter) << c.what << " (again)";
        EXPECT_FLOAT_EQ(qe::Prefs::GetFloat("TimeHeath"), c.clockAfter) << c.what << " (again)";
    }
    // There is no fixture here to put the system clock back.
    qe::Clock::UseSystem();
}

// Time in the background counts as time away, by the same rule; the frame
// clock only ever sees a clamped frame of it.
TEST_F(HubTest, TimeInTheBackgroundIsCreditedOnResume) {
    Prefs::SetInt("Heath", 3);
    Prefs::SetFloat("TimeHeath", 1800);
    MakeHub();
    qe::World::Get().BroadcastApplicationPause(true);
    // 31 minutes are 1860 seconds: 1800 bring the fourth heart and 60 come off the next period,
    // leaving 29 minutes.
    qe::Clock::Advance(31 * 60);
    qe::World::Get().BroadcastApplicationPause(false);
    EXPECT_EQ(hub->heath, 4);
    EXPECT_EQ(Prefs::GetInt("Heath"), 4);
    // The tolerance covers the frame MakeHub has already run, which takes a sixtieth of a second
    // off the clock.
    EXPECT_NEAR(hub->timeHeath, 29 * 60, 1.0);
    EXPECT_EQ(Text(hub->txtHeath), "4");
    qe::World::Get().BroadcastApplicationPause(true);  // straight back: nothing more
    qe::World::Get().BroadcastApplicationPause(false);
    EXPECT_EQ(hub->heath, 4);
}

// Seconds are cut, not rounded, so 1745.7 reads 29:05; minutes run past 59 without turning into
// hours, and a negative time reads as zero. Life_Time is in minutes: 15 gives a period of 900
// seconds, and without the key it is 1800.
TEST(HeartClockFormat, MinutesAndSeconds) {
    EXPECT_EQ(HeartClock::Format(29 * 60 + 5.7f), "29:05");
    EXPECT_EQ(HeartClock::Format(120 * 60), "120:00");
    EXPECT_EQ(HeartClock::Format(-3), "00:00");
    qe::Prefs::DeleteAll();
    EXPECT_FLOAT_EQ(HeartClock::Period(), 1800.0f);
    qe::Prefs::SetInt("Life_Time", 15);
    EXPECT_FLOAT_EQ(HeartClock::Period(), 900.0f);
    qe::Prefs::DeleteAll();
}

}  // namespace

#include <SDL.h>

#include <cstdlib>

#include "platform/render/render_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/texture_library.hpp"

namespace {

TEST_F(HubTest, TheBackgroundFollowsTheLevelAndAMissingPictureKeepsTheOldOne) {
    // Only the pictures this test adds, not the game's baked backgrounds.
    setenv("QUILLO_ART", "/nonexistent", 1);
    // The variable is set only around the renderer's start, so it does not stay set for later
    // tests.
    qe::RenderSystem render;
    ASSERT_TRUE(render.Init(true, 108, 192));
    unsetenv("QUILLO_ART");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    render.textures().AddSurface("bg1", s);
    SDL_FreeSurface(s);
    MakeHub();
    auto* bg = qe::GameObject::Create("BG")->AddComponent<qe::SpriteRenderer>();
    bg->sprite = "bg0";
    hub->BG.Reset(bg);
    // Fixture templates exist for 0 and 1 only; the background is chosen before the template loads.
    hub->indexlevel = 10;
    // Level 10 asks for picture 10 / 10 = 1, which exists, so the sprite changes from bg0; level
    // 20 asks for picture 2 and leaves bg1 in place.
    hub->btnstartgaemplay();
    EXPECT_EQ(bg->sprite, "bg1");
    hub->indexlevel = 20;  // no "bg2" picture
    hub->btnstartgaemplay();
    EXPECT_EQ(bg->sprite, "bg1");
    // The renderer is a local and goes before TearDown runs, so the world with its sprite is
    // emptied here first.
    qe::World::Get().Reset();
    render.Shutdown();
}

}  // namespace

namespace {

// A skip advances Level from 0 to 1 as a win would, and the level is gone one frame later. Playing
// stays at 1 although the map is showing, unlike after a failed template load, which leaves it at
// 0.
TEST_F(HubTest, SkippingMovesTheFrontierRemovesTheLevelAndKeepsPlaying) {
    MakeHub();
    hub->btnstartgaemplay();
    qe::Ref<qe::GameObject> level = hub->OldLevel;
    hub->actionSkip();  // the reward of the skip video
    Frames(1);
    EXPECT_EQ(qe::Prefs::GetInt("Level"), 1);
    EXPECT_EQ(qe::Prefs::GetInt("LevelHere"), 0) << "only a win moves the map character's key";
    EXPECT_FALSE(level);
    EXPECT_TRUE(hub->SelectMap->activeSelf());
    EXPECT_EQ(qe::Prefs::GetInt("Playing"), 1) << "a skipped level costs a heart if the app is killed now";
}

}  // namespace
