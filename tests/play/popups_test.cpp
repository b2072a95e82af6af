/*
 * Drives the win, lose, pause and confirm popups by calling their button handlers, then checks the
 * stored values, the objects on screen and the frame at which they appeared. The helpers Win and
 * Lose play a level to its end without a hero: they build the scene, start the level, change the
 * store as the ending would and open the popup. Table tests call SetUp again for each row, so rows
 * do not share hearts, coins or stars. The last two tests cover how a panel is fitted to the safe
 * area.
 */
#include <string>

#include "platform/core/log.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"
#include "play/safe_area_once.hpp"
#include "popup_fixture.hpp"
#include "progress/keysave.hpp"
#include "progress/progress_boot.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

// One step of Watch. Times are only known to a frame, so tolerances are given in multiples of
// this.
constexpr double kFrame = 1.0 / 60;

// ---- win ----

struct WinCase {
    const char* name;
    // Together at most 3, the number of stars in the popup.
    int held, fresh;  // stars held before the run, new stars of the run
    bool marksAnimate, paper, claim;
    double firstButtonAt;  // seconds after the win (no interstitial before level index 2)
};

class WinTest : public PopupTest {
protected:
    // Plays level 0 holding `held` stars, collects `fresh` more and wins.
    void Win(int held, int fresh, int hearts = 3) {
        // Held stars are stored both as a count and as one key each, and before the scene is made,
        // so the level starts with them already earned.
        Prefs::SetInt("StarGetInlevel_0", held);
        for (int k = 0; k < held; ++k) Prefs::SetInt(Keysave::StartL(0, k), 1);
        MakeScene(hearts);
        Play();
        // New stars continue after the held ones: with one held and two fresh, k is 1 and then 2.
        for (int k = held; k < held + fresh; ++k) hub->ChechGetStarInLevel(Keysave::StartL(0, k), {0, 0, 0});
        Prefs::SetInt("Playing", 0);
        hub->WinUI(true);
    }
    // Valid only after MakeScene, since the list is read from the wired popup.
    std::vector<qe::GameObject*> Watched() {
        std::vector<qe::GameObject*> v;
        for (auto& r : win->L_starUI) v.push_back(r.Get());
        for (auto* r : {&win->effectpaper, &win->calim}) v.push_back(r->Get());
        for (auto& r : win->L_btn) v.push_back(r.Get());
        return v;
    }
};

TEST_F(WinTest, TimelineByStarsHeldAndNew) {
    const WinCase cases[] = {
        // 4 s to the panel, then 1 s to the buttons.
        {"no new star, one held", 1, 0, false, false, false, 5.0},
        // 4 s, paper 0.6 + 0.31, buttons 1 s later.
        {"three held", 3, 0, false, true, false, 5.91},
        // 4 s, 0.33 s, two marks of 0.09 + 0.125 s with 0.05 s between, paper 0.91 s, buttons 1 s.
        {"two new on one held", 1, 2, true, true, true, 4.33 + 0.215 + 0.05 + 0.215 + 0.91 + 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the row a clean store and scene; Win then replaces the popup pointers.
        SetUp();
        Win(c.held, c.fresh);
        // In the store from the first moment, before the end animation is over.
        EXPECT_EQ(Prefs::GetInt("StarGetInlevel_0"), c.held + c.fresh);
        // Only new stars pay: two new ones on one held give 300, and a run without a new star
        // gives 0.
        EXPECT_EQ(Prefs::GetInt("Coin"), 150 * c.fresh);
        // Long enough for the slowest row, whose first button is due at 6.72 s and the second 0.15
        // s later.
        auto seen = Watch(Watched(), 8.0);
        // Held stars stand at once at scale 1; only new ones animate, from 2.5.
        for (int i = 0; i < 3; ++i) {
            const Seen& s = seen["Star" + std::to_string(i)];
            // With one held and two fresh, star 0 is held and stars 1 and 2 are new. With one held
            // and none fresh, stars 1 and 2 are neither and have to stay hidden.
            const bool isNew = i >= c.held && i < c.held + c.fresh;
            if (i < c.held) {
                EXPECT_NEAR(s.shown, 4.0, 2 * kFrame) << i;
                // A peak of exactly 1 shows that a held star did not go through the shrinking
                // animation.
                EXPECT_EQ(s.maxScale, 1.0f) << i;
            } else if (isNew) {
                // Also exact, so the star has to be seen at its full starting size in at least one
                // frame.
                EXPECT_EQ(s.maxScale, Winmanager::kStarBigScale) << i;
            } else {
                EXPECT_LT(s.shown, 0) << i;
            }
        }
        EXPECT_EQ(seen["Confetti"].shown >= 0, c.paper);
        EXPECT_EQ(seen["Claim"].shown >= 0, c.claim);
        // The wider tolerance leaves room for a chain of waits that each end on a frame, so their
        // small delays add up.
        EXPECT_NEAR(seen["Button0"].shown, c.firstButtonAt, 6 * kFrame);
        EXPECT_NEAR(seen["Button1"].shown - seen["Button0"].shown, 0.15, 2 * kFrame);
        EXPECT_GE(seen["Button2"].shown - seen["Button1"].shown, 0.15 - kFrame);
        // The stars, the reward and the frontier are stored before any button is pressed.
        EXPECT_EQ(Prefs::GetInt("Wallet_Star"), c.fresh);
        // Asked a second time after the whole timeline, to show that the animation itself pays
        // nothing on top.
        EXPECT_EQ(Prefs::GetInt("Coin"), 150 * c.fresh);
        EXPECT_EQ(Prefs::GetInt("Level"), 1);
        EXPECT_EQ(win->cointxt->text, std::to_string(150 * c.fresh));
        for (int k = 0; k < c.held + c.fresh; ++k) EXPECT_EQ(Prefs::GetInt(Keysave::StartL(0, k)), 1) << k;
    }
}

TEST_F(WinTest, TheSecondNewStarWaitsAFifthOfATenthAfterTheFirstLanded) {
    // One star is held, so the new ones are Star1 and Star2.
    Win(1, 2);
    auto seen = Watch(Watched(), 6.0);
    const Seen& second = seen["Star1"];
    const Seen& third = seen["Star2"];
    EXPECT_NEAR(second.shown, 4.0 + Winmanager::kStarsWait, 2 * kFrame) << "the first without delay";
    // A star that never landed would keep -1, and the lower bound below would then pass without
    // meaning anything.
    ASSERT_GT(second.landed, 0);
    // The wait ends on a frame: at least the delay, at most two frames more.
    EXPECT_GE(third.shown - second.landed, Winmanager::kStarNextDelay - 1e-6);
    EXPECT_LE(third.shown - second.landed, Winmanager::kStarNextDelay + 2 * kFrame + 1e-6);
}

TEST_F(WinTest, ClaimPaysThreeHundredAStarInPlaceOfTheRewardOnce) {
    Win(0, 2);
    MakeFacade();
    // Nothing is watched; this only runs the timeline until the claim button is there.
    Watch({}, 7.0);
    ASSERT_TRUE(win->calim->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Coin"), 300);
    win->claimCoin();
    Frames(2);
    // Two stars at 300 each. The 300 already paid counts towards it, so the claim adds 300 and not
    // 600.
    EXPECT_EQ(Prefs::GetInt("Coin"), 600);
    EXPECT_EQ(win->cointxt->text, "600");
    EXPECT_FALSE(win->gameObject().activeSelf()) << "the claim leaves to the map";
    EXPECT_TRUE(hub->SelectMap->activeSelf());
    EXPECT_FALSE(hub->OldLevel);
    win->claimCoin();
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("Coin"), 600) << "once";
}

TEST_F(WinTest, ExitButtonsTable) {
    struct Case {
        const char* name;
        // A pointer to a member function, so that one loop body can press each of the three
        // buttons.
        void (Winmanager::*button)();
        bool levelAgain;
        int indexAfter;
    };
    const Case cases[] = {
        {"replay", &Winmanager::replay, true, 0},
        {"next", &Winmanager::nextlevel, false, 1},
        {"map", &Winmanager::onSelect, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Win(0, 1, 2);
        // Taken before the button is pressed. A Ref turns false once its object is destroyed,
        // which tells the won level from a new one that replay puts in hub->OldLevel.
        qe::Ref<qe::GameObject> won = hub->OldLevel;
        Watch({}, 6.0);
        (win->*c.button)();
        Frames(20);
        EXPECT_FALSE(won);
        EXPECT_EQ(bool(hub->OldLevel), c.levelAgain);
        // Replay stays on level 0, while the other two ways out leave the hub on the next level.
        EXPECT_EQ(hub->indexlevel, c.indexAfter);
        EXPECT_EQ(Prefs::GetInt("Heath"), 2) << "no heart taken";
        EXPECT_EQ(Prefs::GetInt("Coin"), 150) << "the reward is paid once whichever way out";
        EXPECT_EQ(Prefs::GetInt("Playing"), c.levelAgain ? 1 : 0);
        EXPECT_EQ(hub->SelectMap->activeSelf(), !c.levelAgain);
        EXPECT_FALSE(win->gameObject().activeSelf());
    }
}

// ---- lose ----

class LoseTest : public PopupTest {
protected:
    // Plays level 0 and dies with `hearts` (the death takes one, as the hero does).
    void Lose(int hearts, int coins = 0, int level = 0) {
        MakeScene(hearts, coins, level);
        Play();
        // The heart goes before LoseUI, because the panel depends on the hearts left: Lose(1)
        // opens with 0 and ends on the no-hearts panel, Lose(3) opens with 2 and ends on the
        // relive panel.
        hub->SetHeath(-1);
        Prefs::SetInt("Playing", 0);
        hub->LoseUI(true);
    }
};

TEST_F(LoseTest, PanelByHeartsLeft) {
    struct Case {
        int hearts;
        bool noHearts;
    };
    for (const Case c : {Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.hearts);
        SetUp();
        Lose(c.hearts);
        // Half a second, well inside the first second in which no panel may show.
        Frames(30);
        EXPECT_FALSE(lose->popupReLive->activeSelf()) << "nothing before 1 s";
        EXPECT_FALSE(lose->popupNonHeath->activeSelf());
        EXPECT_EQ(end->tag, "AnimEndLose");
        EXPECT_TRUE(end->activeSelf());
        std::vector<qe::GameObject*> items;
        for (auto& r : lose->ibject) items.push_back(r.Get());
        // Runs to 2 s after the death, enough for the panel and, without hearts, for its items to
        // come in.
        auto seen = Watch(items, 1.5);
        EXPECT_EQ(lose->popupReLive->activeSelf(), !c.noHearts);
        EXPECT_EQ(lose->popupNonHeath->activeSelf(), c.noHearts);
        EXPECT_EQ(top->activeSelf(), c.noHearts) << "the wallet shows with the offers";
        EXPECT_EQ(lose->txtHearts->text, std::to_string(c.hearts - 1));
        if (c.noHearts) {
            // One after another: each starts when the one before has settled.
            EXPECT_GT(seen["Item1"].shown, seen["Item0"].landed - kFrame);
            EXPECT_GT(seen["Item2"].shown, seen["Item1"].landed - kFrame);
            // Each item grows past its final size before it settles at 1; the peak is checked on
            // the first one.
            EXPECT_NEAR(seen["Item0"].maxScale, 1.2f, 1e-4);
        }
    }
}

TEST_F(LoseTest, ReplayTakesNoFurtherHeartAndNeedsOne) {
    Lose(3);
    // About 1.17 s, just past the moment when the panel appears.
    Frames(70);
    lose->replay();
    Frames(20);
    EXPECT_TRUE(hub->OldLevel);
    EXPECT_EQ(Prefs::GetInt("Heath"), 2);
    EXPECT_FALSE(lose->gameObject().activeSelf());

    // A second scene in the same test, this time with the last heart lost.
    SetUp();
    Lose(1);
    Frames(70);
    lose->replay();  // no hearts: the level is not started again
    Frames(20);
    EXPECT_EQ(Prefs::GetInt("Heath"), 0);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    EXPECT_TRUE(lose->gameObject().activeSelf());
    EXPECT_TRUE(lose->popupNonHeath->activeSelf());
    EXPECT_EQ(hub->NewLevel.Get(), hub->OldLevel.Get());
}

TEST_F(LoseTest, HeartsForCoinsTable) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter, heartsAfter;
    };
    // The price is 1000: the exact sum buys, one coin less does not, and 2500 leaves 1500. Each
    // row starts the purchase at 0 hearts, since Lose(1) takes the only one.
    for (const Case c : {Case{1000, true, 0, 5}, Case{999, false, 999, 0}, Case{2500, true, 1500, 5}}) {
        SCOPED_TRACE(c.coins);
        SetUp();
        Lose(1, c.coins);
        Frames(70);
        qe::Ref<qe::GameObject> lost = hub->OldLevel;
        // Cleared so that the line searched for below can only come from this purchase.
        qe::ClearLog();
        lose->BuyHeathByCoin();
        Frames(20);
        EXPECT_EQ(Prefs::GetInt("Coin"), c.coinsAfter);
        EXPECT_EQ(Prefs::GetInt("Heath"), c.heartsAfter);
        EXPECT_EQ(lose->gameObject().activeSelf(), !c.bought);
        // The old level is destroyed when the purchase starts it afresh; after a refusal it is
        // still there.
        EXPECT_EQ(!lost, c.bought) << "a purchase restarts the level";
        if (!c.bought) {
            // No shop in this scene set: one line, and the player stays on the offer.
            bool logged = false;
            for (auto& l : qe::LogLines())
                logged |= !l.error && l.text.find("no shop scene") != std::string::npos;
            EXPECT_TRUE(logged);
            EXPECT_EQ(Prefs::GetInt("IndextabShop"), 0);
        }
    }
}

TEST_F(LoseTest, SkipMovesTheFrontierOnlyFromTheFrontier) {
    struct Case {
        int frontier, lost, levelAfter;
    };
    // In the first row the lost level is the frontier, so it moves from 0 to 1. In the second the
    // player lost an older level, and the frontier stays at 1.
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 1}}) {
        SCOPED_TRACE(c.frontier);
        SetUp();
        MakeScene(3, 0, c.frontier);
        MakeFacade();
        // The hub starts on the frontier level, so the level to be lost is set by hand before
        // Play.
        hub->indexlevel = c.lost;
        Play();
        hub->SetHeath(-1);
        hub->LoseUI(true);
        Frames(70);
        lose->Skip();
        Frames(5);
        EXPECT_EQ(Prefs::GetInt("Level"), c.levelAfter);
        // The map moves on by one in both rows, even where the stored frontier does not.
        EXPECT_EQ(hub->indexlevel, c.lost + 1);
        EXPECT_FALSE(hub->OldLevel);
        EXPECT_TRUE(hub->SelectMap->activeSelf());
        EXPECT_EQ(Prefs::GetInt("Heath"), 2);
    }
}

// ---- pause and confirm ----

TEST_F(PopupTest, RestartFromPauseByHearts) {
    struct Case {
        int hearts;
        bool restarted;
        int heartsAfter;
    };
    // A restart costs a heart and needs one left over: 2 becomes 1 and the level restarts, 1
    // becomes 0 and it does not. At 0 there is nothing to take, and the count must not go below
    // zero.
    for (const Case c : {Case{2, true, 1}, Case{1, false, 0}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.hearts);
        SetUp();
        // A level does not start without a heart, so the row for 0 starts with 1 and loses it
        // after Play.
        MakeScene(std::max(c.hearts, 1));
        Play();
        if (c.hearts == 0) hub->SetHeath(-1);
        qe::Ref<qe::GameObject> first = hub->OldLevel;
        hub->OnPause();
        Frames(1);
        pause->Replay();
        Frames(20);
        EXPECT_EQ(Prefs::GetInt("Heath"), c.heartsAfter);
        // The paused level goes in every row, even when no new one takes its place.
        EXPECT_FALSE(first);
        EXPECT_EQ(bool(hub->OldLevel), c.restarted);
        EXPECT_EQ(Prefs::GetInt("Playing"), c.restarted ? 1 : 0);
        EXPECT_EQ(hub->MoreHEATH->activeSelf(), !c.restarted);
        EXPECT_EQ(hub->SelectMap->activeSelf(), !c.restarted);
        EXPECT_FALSE(hub->PausePopup->activeSelf());
        // The pause froze the time; leaving it has to set it running again whether or not the
        // level restarts.
        EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    }
}

TEST_F(PopupTest, QuitTakesOneHeartOnceAcrossARestartOfTheApp) {
    MakeScene(3);
    Play();
    hub->OnPause();
    Frames(1);
    pause->openAREyS();
    Frames(5);
    EXPECT_EQ(qe::Time::timeScale(), 0.0f) << "still frozen while the confirm dialog is open";
    confirm->OnselectLevel();
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("Heath"), 2);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    EXPECT_FALSE(hub->OldLevel);
    EXPECT_TRUE(hub->SelectMap->activeSelf());
    EXPECT_TRUE(top->activeSelf());
    // Playing is already 0, so the penalty for an abandoned level finds nothing to charge.
    ProgressBoot::AbandonedLevelPenalty();  // the next start of the app
    EXPECT_EQ(Prefs::GetInt("Heath"), 2) << "the quit was paid for already";
}

TEST_F(PopupTest, CancellingTheQuitResumesTheLevel) {
    MakeScene(3);
    Play();
    hub->OnPause();
    pause->openAREyS();
    Frames(2);
    confirm->quit();
    Frames(2);
    EXPECT_FALSE(hub->PausePopup->activeSelf());
    EXPECT_FALSE(hub->ConfirmPopup->activeSelf());
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hub->OldLevel);
    // Only leaving costs a heart; opening the dialog and cancelling it does not.
    EXPECT_EQ(Prefs::GetInt("Heath"), 3);
}

TEST_F(PopupTest, SoundSwitchIsTheHomeScreenSettingAndMovesWhileFrozen) {
    Prefs::SetInt("Sound", 1);
    MakeScene(3);
    Play();
    hub->OnPause();
    Frames(1);
    EXPECT_EQ(sound->GetValue(), 1.0f);
    pause->OnSound();
    pause->OnSound();  // ignored while the switch moves
    // Had the second press counted, the setting would be back at 1.
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    Frames(10);  // game time stands still; the switch runs on unscaled time
    EXPECT_EQ(qe::Time::timeScale(), 0.0f);
    EXPECT_EQ(sound->GetValue(), 0.0f);
    // The switch has come to rest, so a press is accepted again.
    pause->OnSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
}

// ---- starting needs a heart ----

TEST_F(PopupTest, NoLevelStartsWithoutAHeart) {
    MakeScene(1);
    // The heart is taken after the hub is made, so the start button has to go by the current
    // count.
    hub->SetHeath(-1);
    hub->btnstartgaemplay();
    Frames(2);
    EXPECT_FALSE(hub->OldLevel);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    EXPECT_TRUE(hub->MoreHEATH->activeSelf());
}

}  // namespace

namespace {

TEST_F(PopupTest, TheSafeAreaIsAppliedOnceWhenTheDialogIsMade) {
    const SDL_FRect notch{0.0f, 0.05f, 1.0f, 0.9f};
    qe::SafeArea::SetOverride(&notch);
    qe::GameObject* go = qe::GameObject::Create("SafeArea");
    auto* rt = go->AddComponent<qe::RectTransform>();
    // The object is already active, so the anchors are set as soon as the component is added; the
    // checks below need no frame in between.
    go->AddComponent<SafeAreaOnce>();
    EXPECT_NEAR(rt->anchorMin.y, 0.05f, 1e-5);
    EXPECT_NEAR(rt->anchorMax.y, 0.95f, 1e-5);
    // If this were followed, the left anchor would move to 0.1 and the upper one to 1.
    const SDL_FRect rotated{0.1f, 0.0f, 0.8f, 1.0f};
    qe::SafeArea::SetOverride(&rotated);
    Frames(3);
    EXPECT_NEAR(rt->anchorMin.x, 0.0f, 1e-5) << "a later change is not followed";
    EXPECT_NEAR(rt->anchorMax.y, 0.95f, 1e-5);
    // The override is global, so it is cleared to keep it out of later tests.
    qe::SafeArea::SetOverride(nullptr);
}

TEST_F(PopupTest, ATopStripMovesBelowTheNotchKeepingItsSize) {
    const SDL_FRect notch{0.0f, 0.05f, 1.0f, 0.9f};
    qe::SafeArea::SetOverride(&notch);
    qe::GameObject* go = qe::GameObject::Create("TopPanel");
    go->SetActive(false);  // fields are set before it wakes, as the scene loader does
    auto* rt = go->AddComponent<qe::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 150};
    go->AddComponent<SafeAreaOnce>()->topOnly = true;
    go->SetActive(true);
    // The notch takes 0.05 from the top, so both anchors move from 1 to 0.95. They have to move
    // together: while they are equal, sizeDelta.y is the height itself, and the strip stays 150
    // high. Moving only one would make the height depend on the parent.
    EXPECT_NEAR(rt->anchorMin.y, 0.95f, 1e-5);
    EXPECT_NEAR(rt->anchorMax.y, 0.95f, 1e-5);
    EXPECT_NEAR(rt->anchorMin.x, 0.0f, 1e-5);
    EXPECT_NEAR(rt->anchorMax.x, 1.0f, 1e-5);
    EXPECT_NEAR(rt->sizeDelta.y, 150.0f, 1e-5);
    qe::SafeArea::SetOverride(nullptr);
}

}  // namespace
