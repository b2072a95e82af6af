/*
 * Drops the hero prefab onto flat supports through real physics steps and checks when it counts as
 * grounded, which pose it shows, and how it reacts to gravity flips, saved skins, bubbles and
 * end-of-level triggers. A test wires the services first, then places supports and spawns the
 * hero, and steps frames until the state it waits for appears. Tests that loop over cases reset
 * the world and build the scene again in each pass, because the fixture's set-up runs once per
 * test, not once per case.
 */
#include "character_fixture.hpp"
#include "progress/date_stamp.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

TEST_F(CharacterTest, FirstLandingIsSilentAndEveryLaterOnePlaysTheFallSound) {
    MakeServices();
    // Set after MakeServices, which renames the clips to "silent"; set earlier, the name would be
    // overwritten and no landing could be counted.
    audio->soundFall = "stub_fall";
    Floor();
    SpawnHero({0, 1});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    EXPECT_TRUE(hero->setFirstGroundColection);
    EXPECT_EQ(OneShots(), 0u) << "the level's first landing makes no sound";
    EXPECT_EQ(Anim(), "idle");
    // The loop index is also the expected count: the stub from landing 1 is still playing at
    // landing 2, so the counts read 1, then 2.
    for (size_t landing = 1; landing <= 2; ++landing) {
        Lift();
        // Wait for the ground to be lost first. Right after Lift the hero is still marked grounded
        // and has no speed, so Landed() would already hold for the old landing.
        ASSERT_TRUE(FramesUntil([&] { return !hero->setGround; }));
        ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
        Frames(10);  // resting on the floor is no new landing
        EXPECT_EQ(OneShots(), landing);
    }
}

TEST_F(CharacterTest, LeavingOneOfTwoSupportsKeepsTheFigureGrounded) {
    MakeServices();
    // The left floor covers x -1 to 0 and the stone 0 to 1, both with their top at y 0, so a hero
    // dropped at x 0 rests on both.
    qe::GameObject* left = Floor("Left", -0.5f, 1);
    qe::GameObject* right = Support("Stone", {0.5f, -0.1f}, {1, 0.2f}, "Tag_Stone");
    SpawnHero({0, 0.5f});
    ASSERT_TRUE(FramesUntil([&] { return Landed() && hero->lstGround.size() == 2; }));

    left->SetActive(false);  // the ground gives way under one foot
    EXPECT_TRUE(hero->setGround);
    // Airborne frames are summed over the whole stretch, so losing the ground for a single frame
    // and regaining it still fails the test.
    int airborneFrames = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        airborneFrames += hero->setGround ? 0 : 1;
    }
    EXPECT_EQ(airborneFrames, 0) << "grounded throughout, so walking never pauses";
    ASSERT_EQ(hero->lstGround.size(), 1u);
    EXPECT_EQ(hero->lstGround[0].Get(), right);
    EXPECT_EQ(Anim(), "idle") << "no falling pose while a support remains";

    right->SetActive(false);
    // With the last support gone the ground must be lost within 5 frames; the default limit of 300
    // would hide a late release.
    ASSERT_TRUE(FramesUntil([&] { return !hero->setGround; }, 5));
    EXPECT_TRUE(hero->lstGround.empty());
}

TEST_F(CharacterTest, MovedStraightFromOneSupportOntoAnotherItNeverLeavesTheGround) {
    MakeServices();
    Floor("A", -1, 1);
    Floor("B", 1.5f, 1);
    SpawnHero({-1, 0.3f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    qe::Vec3 p = hero->transform().position();
    // A covers x -1.5 to -0.5 and B covers 1 to 2. The move keeps the resting height and skips the
    // gap, so the old contact ends and the new one begins around the same step.
    hero->transform().SetPosition({1.5f, p.y, p.z});  // carried across in one step
    int airborneFrames = 0;
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        airborneFrames += hero->setGround ? 0 : 1;
    }
    EXPECT_EQ(airborneFrames, 0);
    ASSERT_EQ(hero->lstGround.size(), 1u);
    EXPECT_EQ(hero->lstGround[0]->name, "B");
    EXPECT_EQ(Anim(), "idle");
}

// The falling pose needs 0.1 s off the last "Ground"; back on it sooner, none.
TEST_F(CharacterTest, JumpPoseOnlyAfterATenthOfASecondInTheAir) {
    struct Case {
        int backAfterFrames;  // -1: stays in the air
        const char* poseAt8Frames;
    };
    // At 60 frames a second, 0.1 s is 6 frames. Eight steps make about 0.13 s, enough for the jump
    // pose, while the hero put back before step 3 has been off the ground too briefly.
    for (Case c : {Case{-1, "jump1"}, Case{3, "idle"}}) {
        SCOPED_TRACE(c.backAfterFrames);
        qe::World::Get().Reset();
        MakeServices();
        Floor();
        SpawnHero({0, 0.3f});
        ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
        const qe::Vec3 resting = hero->transform().position();
        Lift(3);
        // Without gravity the hero stays 3 units up, so the time in the air depends on the frame
        // count alone and not on the length of a fall.
        hero->Rig->gravityScale = 0;  // hang there
        ASSERT_TRUE(FramesUntil([&] { return !hero->setGround; }, 3));
        for (int f = 1; f <= 8; ++f) {
            // This check runs before step 4, so at most 3 steps of the wait and 3 of this loop
            // have passed since the lift.
            if (f == 4) {
                EXPECT_EQ(Anim(), "idle") << "not yet 0.1 s";
            }
            if (f == c.backAfterFrames) hero->transform().SetPosition(resting);
            Frames(1);
        }
        EXPECT_EQ(Anim(), c.poseAt8Frames);
    }
}

TEST_F(CharacterTest, GravityFlipTurnsTheFigureAndItsGravityAndASecondRestoresBoth) {
    MakeServices();
    SpawnHero({0, 2});
    // A scale other than 1 shows that the flip changes the sign and keeps the size: 0.7, then
    // -0.7, then 0.7 again.
    hero->Rig->gravityScale = 0.7f;
    const qe::Vec3 scale = hero->transform().localScale();
    hub->SetGravityScale.Invoke();
    EXPECT_FLOAT_EQ(hero->transform().localScale().y, -scale.y);
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, scale.x);
    EXPECT_FLOAT_EQ(hero->Rig->gravityScale, -0.7f);
    hub->SetGravityScale.Invoke();
    EXPECT_EQ(hero->transform().localScale(), scale);
    EXPECT_FLOAT_EQ(hero->Rig->gravityScale, 0.7f);

    // Switched off it does not follow; switched on again it does, once.
    hero->gameObject().SetActive(false);
    hub->SetGravityScale.Invoke();
    EXPECT_FLOAT_EQ(hero->Rig->gravityScale, 0.7f);
    hero->gameObject().SetActive(true);
    hub->SetGravityScale.Invoke();
    // Had switching on again added a second listener, one call would flip twice and leave 0.7;
    // -0.7 shows a single flip.
    EXPECT_FLOAT_EQ(hero->Rig->gravityScale, -0.7f);
    EXPECT_EQ(hub->SetGravityScale.Count(), 1u);
}

TEST_F(CharacterTest, SkinTrialRunOutIsResetToSkinZeroBeforeItIsShown) {
    // The time since the stamp is weighed against the seconds left. From 10:00 to 12:00 is 7200 s
    // against 3600, expired; from 11:50 it is 600 s, still running; from 11:00 the day before it
    // is 90000 s against 86400, expired.
    struct Case {
        const char* stamped;
        float left;
        int skinShown;
    };
    // The clock reads 2026-05-01 12:00:00.
    for (Case c : {Case{"2026-05-01T10:00:00", 3600, 0}, Case{"2026-05-01T11:50:00", 3600, 2},
                   Case{"2026-04-30T11:00:00", 86400, 0}}) {
        SCOPED_TRACE(c.stamped);
        qe::World::Get().Reset();
        Prefs::DeleteAll();
        Prefs::SetInt("Skin_0", 2);
        Prefs::SetInt("Skin_0_2", 1);
        Prefs::SetInt("SkinAdsR0", 2);
        Prefs::SetFloat("TimeSkinAds0", c.left);
        // The clock stands at the case's time only while the stamp is written, then moves to noon,
        // which gives the stamp its age before the hero spawns.
        qe::Clock::SetLocal(c.stamped);
        DateStamp::Write(0);
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        MakeServices();
        SpawnHero({0, 2});
        EXPECT_EQ(hero->sa->skeleton()->skinName(), "Skin" + std::to_string(c.skinShown));
        const bool expired = c.skinShown == 0;
        EXPECT_EQ(Prefs::GetInt("Skin_0"), c.skinShown);
        EXPECT_EQ(Prefs::GetInt("Skin_0_2"), expired ? 0 : 1) << "a lapsed trial skin is no longer owned";
        EXPECT_EQ(Prefs::GetInt("SkinAdsR0"), expired ? 0 : 2);
        // A trial still running keeps its full stored time: showing the skin does not subtract the
        // 600 s already gone.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("TimeSkinAds0"), expired ? 0.f : c.left);
    }
}

TEST_F(CharacterTest, OwnedSkinIsShownAndAnUnknownOneFallsBackToSkinZero) {
    for (auto [stored, shown] : {std::pair{1, "Skin1"}, std::pair{9, "Skin0"}}) {
        qe::World::Get().Reset();
        Prefs::SetInt("Skin_0", stored);
        MakeServices();
        SpawnHero({0, 2});
        EXPECT_EQ(hero->sa->skeleton()->skinName(), shown);
    }
}

TEST_F(CharacterTest, BubbleFreezesThePoseAndUnderGroundSinksTheFigure) {
    MakeServices();
    SpawnHero({0, 2});
    // From here on neither a direct request for "walk" nor move input may change the pose. No
    // frame is stepped before the check, so it sees the immediate effect of the calls.
    hero->JumpBB();
    EXPECT_TRUE(hero->IsChildBubble);
    hero->PlayAnim("walk", true);
    control->_OnMove(1);
    EXPECT_EQ(Anim(), "idle");

    hero->UnderGround();
    EXPECT_EQ(hero->sa->sortingOrder, 0);
    EXPECT_FLOAT_EQ(hero->transform().localPosition().z, -1);
    EXPECT_FLOAT_EQ(hero->Rig->gravityScale, 0);
}

}  // namespace

namespace {

// End-of-level triggers: a companion cheers and stops at "AnimEndWin", the
// main character walks on; "AnimEndLose" ends every figure.
TEST_F(CharacterTest, EndOfLevelTriggersStopTheFiguresTheyConcern) {
    struct Case {
        const char* tag;
        bool mainCharacter;
        bool aliveAfter;
        const char* pose;
    };
    for (Case c : {Case{"AnimEndWin", false, false, "win"}, Case{"AnimEndWin", true, true, "idle"},
                   Case{"AnimEndLose", true, false, "idle"}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.mainCharacter ? " main" : " companion"));
        qe::World::Get().Reset();
        MakeServices();
        Floor();
        SpawnHero({0, 0.6f});
        // The role is set before the trigger exists, so the first contact already sees the case's
        // value. The hero starts at y 0.6, inside the box that spans y 0 to 1.
        hero->setChooseMainPlay = c.mainCharacter;
        Support("End", {0, 0.5f}, {1, 1}, c.tag, true);
        Frames(60);  // falls through the trigger onto the floor
        EXPECT_EQ(hero->Alive, c.aliveAfter);
        EXPECT_EQ(Anim(), c.pose);
    }
}

}  // namespace
