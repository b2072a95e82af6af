/*
 * Plays the companion Bumbi in a small scene: being selected and walked, leaving by the action
 * button or lava, blowing up after an enemy's kill, and cheering a win. The tests trigger
 * something, then step frames until its effect shows, because deactivation and the blast can come
 * some frames later. control->characterBase tells who obeys the buttons, and the blast is
 * recognised by its "bomb" tag.
 */
#include "character_fixture.hpp"
#include "characters/bumbi_controller.hpp"
#include "characters/enemy_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"

using namespace quillo;

namespace {

// The hero and Bumbi on one floor, the HUD portrait wired as the gameplay scene wires it.
class BumbiTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        portrait = Obj("Portrait")->AddComponent<qe::Image>();
        control->IconSkin.Reset(portrait);
        // The order matters: the tests expect the first entry for the hero and the third for
        // Bumbi.
        control->Skin_img = {"quillo_portrait_0", "swimmer_portrait_0", "companion_portrait_0",
                             "umbrella_portrait_0"};
        Support("Floor", {0, -0.1f}, {8, 0.2f});
        SpawnHero({-2, 0.02f});
        qe::GameObject* go = qe::Resources::Instantiate("Bumbi");
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        go->transform().SetPosition({0.5f, 0.02f, 0});
        bumbi = go->GetComponent<BumbiController>();
        Frames(1);
        // Both start slightly raised, so the tests begin only once hero and Bumbi stand on the
        // ground.
        ASSERT_TRUE(FramesUntil([&] { return Landed() && bumbi->setGround; }));
    }
    // With nothing on track 0 it returns a readable placeholder, so a failed comparison prints
    // text instead of following a null pointer.
    std::string BumbiAnim() const {
        qe::TrackEntry* e = bumbi->sa->state()->GetCurrent(0);
        return e ? e->animationName() : "<none>";
    }
    // Null when no blast exists, which the tests use both to wait for one and to see that it has
    // gone.
    static qe::GameObject* Boom() {
        auto all = qe::GameObject::FindGameObjectsWithTag("bomb");
        return all.empty() ? nullptr : all.front();
    }

    qe::Image* portrait = nullptr;
    BumbiController* bumbi = nullptr;
};

TEST_F(BumbiTest, ATapSelectsBumbiTheMarkerPortraitAndWalkButtonsFollowIt) {
    EXPECT_EQ(portrait->sprite, "quillo_portrait_0");
    bumbi->OnMouseDown();
    EXPECT_EQ(control->characterBase.Get(), bumbi);
    EXPECT_EQ(marker->transform().parent(), &bumbi->pointer->transform());
    EXPECT_EQ(portrait->sprite, "companion_portrait_0");
    const float heroX = hero->transform().position().x, bumbiX = bumbi->transform().position().x;
    control->_OnMove(-1);
    Frames(20);
    control->_OffMove();
    EXPECT_LT(bumbi->transform().position().x, bumbiX - 0.1f);
    // The hero must stay where he is: the buttons move the selected character alone.
    EXPECT_NEAR(hero->transform().position().x, heroX, 1e-3f);
    hero->OnMouseDown();
    EXPECT_EQ(control->characterBase.Get(), hero) << "a tap on the hero takes him back";
    EXPECT_EQ(portrait->sprite, "quillo_portrait_0");
}

TEST_F(BumbiTest, TheActionButtonOrLavaSendsBumbiAwayWithoutABlast) {
    for (bool lava : {false, true}) {
        SCOPED_TRACE(lava ? "lava" : "action button");
        if (lava) {
            // The first round has sent Bumbi away, so the second needs a new scene.
            TearDown();
            SetUp();
        }
        bumbi->OnMouseDown();
        if (lava)
            Support("Lava", {0.5f, 0.15f}, {0.6f, 0.3f}, "Trap_Lava", true);
        else
            control->actionSkill();
        ASSERT_TRUE(FramesUntil([&] { return !bumbi->gameObject().activeSelf(); }, 30));
        EXPECT_EQ(control->characterBase.Get(), hero);
        // Leaving by the button is not a death, so Alive stays true there and turns false only in
        // lava.
        EXPECT_EQ(bumbi->Alive, !lava);
        // Sixty more frames give a delayed blast time to show itself.
        Frames(60);
        EXPECT_EQ(Boom(), nullptr);
        EXPECT_TRUE(hero->Alive);
    }
}

TEST_F(BumbiTest, KilledByAnEnemyBumbiBlowsUpWhenItsDieEndsHoweverItStarted) {
    struct Case {
        const char* name;
        bool throughDieEnemy;
    };
    for (Case c : {Case{"an enemy's strike", true}, Case{"a spider's drag-down sets die itself", false}}) {
        SCOPED_TRACE(c.name);
        // SetUp has already run once for the test, so each round tears down before building again,
        // and the framework's final TearDown still has one scene to clear.
        TearDown();
        SetUp();
        bumbi->OnMouseDown();
        const qe::Vec3 at = bumbi->transform().position();
        if (c.throughDieEnemy) {
            bumbi->DieEnemy();
            EXPECT_FALSE(bumbi->Alive);
            EXPECT_EQ(bumbi->gameObject().layer(), 16);
            EXPECT_TRUE(bumbi->Rig->isKinematic());
            EXPECT_EQ(control->characterBase.Get(), hero) << "control back at once";
        } else {
            // Goes round DieEnemy, so the blast has to depend on "die" coming to its end and not
            // on that call.
            bumbi->Alive = false;
            bumbi->PlayAnim("die", false);
        }
        EXPECT_EQ(BumbiAnim(), "die");
        EXPECT_EQ(Boom(), nullptr) << "not before \"die\" has played";
        ASSERT_TRUE(FramesUntil([&] { return Boom() != nullptr; }, 240));
        EXPECT_FALSE(bumbi->gameObject().activeSelf());
        EXPECT_NEAR(Boom()->transform().position().x, at.x, 1e-3f);
        // The blast is a sibling of Bumbi, not a child, so it does not hang on an object that has
        // just been switched off.
        EXPECT_EQ(Boom()->transform().parent(), bumbi->transform().parent());
        EXPECT_TRUE(hero->Alive) << "a companion's end is not the level's";
        ASSERT_TRUE(FramesUntil([&] { return Boom() == nullptr; }, 150)) << "the blast is gone after 2 s";
    }
}

TEST_F(BumbiTest, TheBlastKillsTheWormAndTheStoneMonsterItReaches) {
    for (const char* enemy : {"Worm", "StoneMonster"}) {
        SCOPED_TRACE(enemy);
        TearDown();
        SetUp();
        qe::GameObject* go = qe::Resources::Instantiate(enemy);
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        go->transform().SetPosition({1.5f, 0.02f, 0});
        auto* e = go->GetComponentInChildren<EnemyBase>();
        ASSERT_NE(e, nullptr);
        Frames(2);
        // Still alive one unit from Bumbi after two frames, so the later death is the blast's
        // doing.
        ASSERT_TRUE(e->Alive);
        bumbi->DieEnemy();
        ASSERT_TRUE(FramesUntil([&] { return Boom() != nullptr; }, 240));
        // The blast has only just appeared; these frames let it reach the enemy.
        Frames(3);
        EXPECT_FALSE(e->Alive);
    }
}

TEST_F(BumbiTest, TheWinCheersBumbi) {
    qe::GameObject* chest = Support("Chest", {-2.3f, 0.3f}, {0.3f, 0.6f}, "Treasure", true);
    // Alive turns false on a win too, so here it marks the hero reaching the chest and not his
    // death.
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }, 30)) << chest->name;
    EXPECT_EQ(BumbiAnim(), "win");
}

}  // namespace
