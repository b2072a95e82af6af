/*
 * Puts the hero and the lava figure on one floor and checks how the figure ends: by the action
 * button, by lava or by an enemy it disappears, leaves its lava in the level and hands control
 * back to the hero. A shared check covers that common outcome, and each test only brings it about
 * in its own way. The HUD portrait and the cheer at the hero's win are tested as well.
 */
#include <filesystem>

#include "character_fixture.hpp"
#include "characters/extra_controller.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"
#include "play/parent_in_game.hpp"

using namespace quillo;

namespace {

// The hero and the lava figure on one floor, with the level's object registry.
class ExtraTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        registry = qe::GameObject::Create("ParentInGame")->AddComponent<ParentInGame>();
        Support("Floor", {0, -0.1f}, {8, 0.2f});
        SpawnHero({-2, 0.02f});
        qe::GameObject* go = qe::Resources::Instantiate("LavaFigure");
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        go->transform().SetPosition({0.5f, 0.02f, 0});
        extra = go->GetComponent<ExtraController>();
        Frames(1);
        // Both figures must stand on the floor before a test starts, or a remaining fall would mix
        // with the movement it measures.
        ASSERT_TRUE(FramesUntil([&] { return Landed() && extra->setGround; }));
        ASSERT_TRUE(extra->Lava);
        EXPECT_FALSE(extra->Lava->activeSelf()) << "carried, not shown";
    }
    // The lava is out in the level where the figure stood, and it flows.
    void ExpectLavaLeftAt(float x) {
        // The figure is switched off but not destroyed, so its reference to the lava can still be
        // read here.
        qe::GameObject* lava = extra->Lava.Get();
        ASSERT_NE(lava, nullptr);
        EXPECT_TRUE(lava->activeInHierarchy());
        EXPECT_EQ(lava->transform().parent(), &registry->transform()) << "removed with the level";
        EXPECT_NEAR(lava->transform().position().x, x, 0.05f);
        EXPECT_FALSE(extra->gameObject().activeSelf());
        EXPECT_EQ(control->characterBase.Get(), hero);
        EXPECT_TRUE(hero->Alive);
    }
    ParentInGame* registry = nullptr;
    ExtraController* extra = nullptr;
};

TEST_F(ExtraTest, TheActionButtonLeavesItsLavaWhereItStandsAndGivesControlBack) {
    extra->OnMouseDown();
    // Selecting the figure first matters: move input and the action button go to whichever figure
    // has control.
    EXPECT_EQ(control->characterBase.Get(), extra);
    control->_OnMove(1);
    Frames(20);
    control->_OffMove();
    // Taken before the skill is used, since this is the place where the lava has to appear. The
    // figure started at 0.5, so more than 0.7 shows that the input moved it.
    const float x = extra->transform().position().x;
    EXPECT_GT(x, 0.7f) << "walked";
    control->actionSkill();
    ExpectLavaLeftAt(x);
    EXPECT_FALSE(extra->sa->gameObject().activeSelf());
    Frames(30);
    // Half a second later the first droplet must be lower than 0.2 above the floor, so the lava is
    // moved by physics and not just shown.
    EXPECT_LT(extra->Lava->transform().GetChild(0)->position().y, 0.2f) << "the droplets fall and spread";
}

// It shares the companion's character index, yet the HUD shows its own picture
// while it is selected, and the hero's again once control is back.
TEST_F(ExtraTest, TheHudPortraitIsItsOwnWhileSelected) {
    qe::Image* portrait = Obj("Portrait")->AddComponent<qe::Image>();
    // The portrait and its list are wired before the figure is selected, because selecting is what
    // changes the picture. The figure's picture is not in this list, which shows that it comes
    // from elsewhere.
    control->IconSkin.Reset(portrait);
    control->Skin_img = {"quillo_portrait_0", "swimmer_portrait_0", "companion_portrait_0",
                         "umbrella_portrait_0"};
    extra->OnMouseDown();
    ASSERT_EQ(control->characterBase.Get(), extra);
    EXPECT_EQ(portrait->sprite, "lavafig_portrait");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUILLO_ASSETS_DIR) / "art" / "characters" /
                                        "lavafig" / (portrait->sprite + ".svg")))
        << "a baked picture";
    control->actionSkill();
    ASSERT_TRUE(FramesUntil([&] { return control->characterBase.Get() == hero; }, 30));
    EXPECT_EQ(portrait->sprite, "quillo_portrait_0");
}

TEST_F(ExtraTest, LavaOrAnEnemyTurnItIntoLavaToo) {
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "enemy" : "lava");
        // Each pass rebuilds the scene by hand, because the figure is used up once it turns to
        // lava. The first pass also replaces the scene GoogleTest has just set up.
        TearDown();
        SetUp();
        extra->OnMouseDown();
        const float x = extra->transform().position().x;
        // The enemy's hit is a direct call, while the lava is a trigger 0.3 high around the
        // figure's feet that works only once physics is stepped, hence the wait below.
        if (enemy)
            extra->DieEnemy();
        else
            Support("Lava", {x, 0.15f}, {0.6f, 0.3f}, "Trap_Lava", true);
        ASSERT_TRUE(FramesUntil([&] { return !extra->gameObject().activeSelf(); }, 30));
        EXPECT_FALSE(extra->Alive);
        ExpectLavaLeftAt(x);
    }
}

TEST_F(ExtraTest, TheWinCheersIt) {
    Support("Chest", {-2.3f, 0.3f}, {0.3f, 0.6f}, "Treasure", true);
    // The chest stands beside the hero at x -2, away from the figure. Reaching it ends the hero's
    // play, so a hero no longer alive marks the win here.
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }, 30));
    // Anim() reads the hero's track, so the figure's own is read directly.
    qe::TrackEntry* e = extra->sa->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animationName(), "win");
}

}  // namespace
