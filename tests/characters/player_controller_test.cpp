/*
 * Follows the hero from its first frame, where it takes control, to the ways a level ends for it:
 * lava, an enemy or the treasure. The tests watch the hero, the control layer, the popups and the
 * saved values together, since one event has to change them in step and exactly once. Several
 * repeat the event or step on afterwards to show that hearts, sounds and the completion event are
 * not counted twice.
 */
#include "character_fixture.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

TEST_F(CharacterTest, HeroTakesControlOnItsFirstFrameFacingItsTemplateDirection) {
    // Each case gives the template direction, the expected forw and the skeleton's x scale. Right
    // gives forw 1 and scale -1, so the two signs are opposite.
    for (auto [dir, forw, skeletonX] :
         {std::tuple{typeForword::Right, 1, -1.f}, std::tuple{typeForword::Left, -1, 1.f}}) {
        qe::World::Get().Reset();
        MakeServices();
        // The first frame is held back because the hero reads its direction there; set after that
        // frame, it would come too late.
        SpawnHero({0, 2}, false);
        hero->TypeForword = dir;
        Frames(1);
        EXPECT_EQ(control->characterBase.Get(), hero);
        EXPECT_EQ(control->characterBaseMain.Get(), hero);
        EXPECT_TRUE(hero->setChoosePlay && hero->setChooseMainPlay);
        EXPECT_EQ(marker->transform().parent(), &hero->pointer->transform());
        EXPECT_EQ(hero->forw, forw);
        EXPECT_FLOAT_EQ(hero->sa->transform().localScale().x, skeletonX) << "the art faces left";
        EXPECT_EQ(hero->gameObject().layer(), 9);
        EXPECT_EQ(hero->gameObject().tag, "Player");
    }
}

TEST_F(CharacterTest, LavaKillsTheHeroOnceTakesOneHeartAndOpensTheLosePopup) {
    Prefs::SetInt("Heath", 5);
    Prefs::SetFloat("TimeHeath", 1200);  // no heart refilled meanwhile
    Prefs::SetInt("Playing", 1);
    MakeServices();
    audio->soundLava = "stub_lava";
    Floor();
    qe::GameObject* lava = Support("Lava", {0, 0.15f}, {1, 0.3f}, "Trap_Lava", true);
    SpawnHero({0, 1.2f});
    // Stops on the frame of the death, so the checks below see the state while "die" is still
    // playing and the heart is not yet taken.
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }));
    EXPECT_EQ(OneShots(), 1u) << "the hiss";
    EXPECT_EQ(Anim(), "die");
    EXPECT_EQ(hero->gameObject().layer(), 16);
    EXPECT_FALSE(control->alive) << "control stopped";
    EXPECT_FALSE(control->characterBase);
    EXPECT_EQ(Prefs::GetInt("Heath"), 5) << "the heart goes when \"die\" has played";
    EXPECT_FALSE(hub->LosePopup->activeSelf());

    ASSERT_TRUE(FramesUntil([&] { return hub->LosePopup->activeSelf(); }, 120));
    EXPECT_EQ(Prefs::GetInt("Heath"), 4);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);

    // More lava, or an enemy, on the dead hero changes nothing.
    lava->SetActive(false);
    // Switching the trigger off and on gives it a chance to touch the hero again, which must have
    // no effect now.
    lava->SetActive(true);
    hero->DieEnemy();
    // Steps 1.5 s, so that a second death, had one begun, would have time to take its heart.
    Frames(90);
    EXPECT_EQ(Prefs::GetInt("Heath"), 4);
    EXPECT_EQ(OneShots(), 1u);
}

TEST_F(CharacterTest, EnemyKillsTheHeroWithoutStoppingControlOrChangingItsLayer) {
    Prefs::SetInt("Heath", 3);
    Prefs::SetFloat("TimeHeath", 1200);  // no heart refilled meanwhile
    Prefs::SetInt("Playing", 1);
    MakeServices();
    Floor();
    SpawnHero({0, 0.5f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    // Called directly and checked without stepping a frame: here the heart is taken and the popup
    // opens at once, unlike with lava, where both wait for the animation.
    hero->DieEnemy();
    EXPECT_FALSE(hero->Alive);
    EXPECT_EQ(Anim(), "hurt");
    EXPECT_FALSE(marker->activeSelf()) << "the selection marker is hidden";
    EXPECT_EQ(marker->transform().parent(), nullptr) << "and no longer rides on the hero";
    EXPECT_EQ(Prefs::GetInt("Heath"), 2);
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    EXPECT_TRUE(hub->LosePopup->activeSelf());
    EXPECT_EQ(hero->gameObject().layer(), 9);
    EXPECT_TRUE(control->alive);
    hero->DieEnemy();
    // The other way to die is tried too, since both must respect that the level is already lost.
    hero->Die();
    EXPECT_EQ(Prefs::GetInt("Heath"), 2) << "one heart per lost level";
}

TEST_F(CharacterTest, TreasurePlaysSkillThenWinAndRaisesLevelCompleteOnce) {
    Prefs::SetInt("Playing", 1);
    MakeServices();
    audio->soundunLock = "stub_unlock";
    audio->soundCharHappy = "stub_happy";
    // A counter rather than a flag, so that raising the event twice is noticed.
    int completed = 0;
    hub->onCompleteLevel.Add([&] { ++completed; });
    Floor();
    SpawnHero({-1, 0.5f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));

    control->actionSkill();  // the action button away from the treasure
    EXPECT_TRUE(hero->Alive);
    EXPECT_NE(Anim(), "skill");
    EXPECT_FALSE(hub->WinPopup->activeSelf());

    // A chest to the hero's right, dropped over it.
    qe::GameObject* chest = Support("Chest", {-0.8f, 2.0f}, {0.6f, 0.6f}, "Treasure", true);
    // The body makes the chest fall. It spans x -1.1 to -0.5, above the hero at -1, and its centre
    // at -0.8 lies to the hero's right, which decides the way the hero turns.
    chest->AddComponent<qe::Rigidbody2D>()->freezeRotation = true;
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }, 120));
    EXPECT_TRUE(hero->setTreasure);
    EXPECT_EQ(Anim(), "skill");
    EXPECT_FLOAT_EQ(hero->sa->transform().localScale().x, -1) << "faces the chest";
    EXPECT_EQ(OneShots(), 1u) << "the unlock sound";
    EXPECT_TRUE(hub->WinPopup->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Playing"), 0);
    EXPECT_FALSE(control->alive);
    EXPECT_EQ(completed, 1);

    // 0.8 s is 48 frames, so the limit of 60 leaves a small margin.
    ASSERT_TRUE(FramesUntil([&] { return Anim() == "win"; }, 60)) << "\"skill\" lasts 0.8 s";
    // The long unlock stub is still playing, so the happy sound raises the count to 2 instead of
    // replacing it.
    EXPECT_EQ(OneShots(), 2u) << "the happy sound";
    // Two more seconds show that "win" stays and that the event is not raised again.
    Frames(120);
    EXPECT_EQ(Anim(), "win");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(hub->LosePopup->activeSelf());
}

TEST_F(CharacterTest, PressOnAnotherFigureHandsItControl) {
    MakeServices();
    SpawnHero({0, 2});
    hero->OnMouseDown();  // already controlled: nothing
    EXPECT_EQ(control->characterBase.Get(), hero);

    qe::World::Get().BeginAwakeBatch();
    auto* other = qe::GameObject::Create("Other")->AddComponent<PlayerController>();
    qe::World::Get().EndAwakeBatch();
    // This figure is built without the prefab, so the test sets by hand the state of a living
    // figure that is not selected.
    other->Alive = true;
    other->setChoosePlay = false;
    // With input off the press must be ignored; the same press after switching it on shows that
    // this flag alone made the difference.
    control->setControll = false;
    other->OnMouseDown();
    EXPECT_EQ(control->characterBase.Get(), hero) << "input is off";
    control->setControll = true;
    other->OnMouseDown();
    EXPECT_EQ(control->characterBase.Get(), other);
    EXPECT_TRUE(other->setChoosePlay);
    // Handing over control also clears the old figure's flag, so that the two are not both marked
    // as chosen.
    EXPECT_FALSE(hero->setChoosePlay);
}

}  // namespace
