#include "characters/stone_enemy.hpp"

#include <algorithm>

#include "enemies_fixture.hpp"

using namespace quillo;

namespace {

class StoneEnemyTest : public EnemyTest {
protected:
    // The monster on a long floor, its zone and sight area `zone` wide around x = 0.
    StoneEnemy* Monster(float zone, float sight) {
        MakeServices();
        Floor("Floor", 0, 10);
        m = SpawnEnemy<StoneEnemy>("StoneMonster", {0, 0});
        qe::Transform& root = m->transform().parent() ? *m->transform().parent() : m->transform();
        root.Find("Zone")->gameObject().GetComponent<qe::BoxCollider2D>()->size = {zone, 1.4f};
        root.Find("Sight")->gameObject().GetComponent<qe::BoxCollider2D>()->size = {sight, 1.4f};
        Frames(2);
        return m;
    }
    float X() const { return m->transform().position().x; }
    StoneEnemy* m = nullptr;
};

// It walks at 0.8 units a second, stops where it leaves its zone, waits 2 s
// facing back, then walks the other way; it never strays from the zone.
TEST_F(StoneEnemyTest, PatrolsItsZoneTurningAtTheEdgeAfterATwoSecondPause) {
    Monster(2.0f, 2.0f);
    EXPECT_EQ(AnimOf(m), "run");
    EXPECT_FLOAT_EQ(m->veclocity, 0.8f);
    const float x0 = X();
    Seconds(0.5f);
    EXPECT_NEAR((X() - x0) / 0.5f, 0.8f, 0.05f);

    ASSERT_TRUE(FramesUntil([&] { return !m->inBox; }, 300));
    const float edge = X();
    EXPECT_GT(edge, 0.5f);
    EXPECT_FLOAT_EQ(m->veclocity, 0);
    EXPECT_LT(m->transform().localScale().x, 0) << "turned to the other side";
    const std::string wait = AnimOf(m);
    EXPECT_TRUE(wait == "idle" || wait == "freestyle") << wait;
    Seconds(1.9f);
    EXPECT_NEAR(X(), edge, 0.03f) << "it pauses";
    Seconds(0.2f);
    EXPECT_EQ(AnimOf(m), "run");
    EXPECT_FLOAT_EQ(m->veclocity, -0.8f);

    float lo = X(), hi = X();
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        lo = std::min(lo, X());
        hi = std::max(hi, X());
    }
    EXPECT_GT(lo, -1.5f);
    EXPECT_LT(hi, 1.5f);
    EXPECT_LT(lo, -0.5f) << "it reached the other edge";
}

// The first figure that came into sight is chased, and struck dead.
TEST_F(StoneEnemyTest, ChasesTheFirstFigureThatCameIntoSight) {
    Monster(6.0f, 6.0f);
    SpawnHero({-2.0f, 0.05f});
    CharacterBase* later = Companion(2, {2.6f, 0.05f});
    Frames(3);
    ASSERT_FALSE(m->LstTargetPlayer.empty());
    EXPECT_EQ(m->LstTargetPlayer.front().Get(), &hero->gameObject());
    EXPECT_LT(m->transform().localScale().x, 0) << "turned toward the hero";
    EXPECT_FLOAT_EQ(m->veclocity, -0.8f);
    ASSERT_TRUE(FramesUntil([&] { return !hero->Alive; }, 300));
    EXPECT_EQ(Anim(), "die");
    EXPECT_TRUE(m->LstTargetPlayer.empty()) << "a strike clears the list";
    EXPECT_TRUE(later->Alive);
}

struct PauseDeath {
    const char* killer;
    const char* animAfter;  // 3 s after the death
};

// Killed while it waits at the edge, it is never started walking again.
TEST_F(StoneEnemyTest, DyingDuringThePauseAtTheEdgeEndsItsWalking) {
    for (PauseDeath d : {PauseDeath{"bomb", "die"}, PauseDeath{"lava", "die"}}) {
        SCOPED_TRACE(d.killer);
        qe::World::Get().Reset();
        Monster(2.0f, 2.0f);
        ASSERT_TRUE(FramesUntil([&] { return !m->inBox; }, 300));
        const float x = X();
        Seconds(1.2f);
        if (std::string(d.killer) == "bomb")
            Bomb({x, 1.2f});
        else
            Lava({x, 1.0f});
        ASSERT_TRUE(FramesUntil([&] { return !m->Alive; }, 60));
        Seconds(0.9f);  // past the end of the pause
        EXPECT_EQ(AnimOf(m), d.animAfter);
        EXPECT_TRUE(m->gameObject().activeSelf()) << "still crumbling";
        Seconds(0.8f);
        EXPECT_FALSE(m->gameObject().activeSelf()) << "gone once \"die\" has played";
    }
}

// A figure that died in its sight is not struck again when reached (its dying
// pose stays), and the monster walks on.
TEST_F(StoneEnemyTest, WalksPastAFigureThatIsAlreadyDead) {
    Monster(4.0f, 4.0f);
    CharacterBase* fallen = Companion(1, {1.0f, 0.05f});
    Frames(1);
    fallen->PlayAnim("die", false);
    fallen->Alive = false;
    audio->VW_KP_GP_WaterGD = "stub_thud";
    Seconds(2.0f);
    EXPECT_GT(X(), 1.2f) << "it walked on, not hovering over the body it had in sight";
    EXPECT_EQ(AnimOf(fallen), "die");
    EXPECT_EQ(AnimOf(m), "run");
    EXPECT_EQ(OneShots(), 0u) << "no strike sound";
}

TEST_F(StoneEnemyTest, AGravityFlipTurnsItOverAndItStopsDrivingItself) {
    Monster(4.0f, 4.0f);
    const float g = m->Body2D->gravityScale;
    hub->SetGravityScale.Invoke();
    EXPECT_TRUE(m->isFollowGravity);
    EXPECT_EQ(AnimOf(m), "idle");
    EXPECT_LT(m->transform().localScale().y, 0);
    EXPECT_FLOAT_EQ(m->Body2D->gravityScale, -g);
    m->Body2D->SetVelocity({0, 0});
    Frames(2);
    EXPECT_NEAR(m->Body2D->velocity.x, 0, 1e-3f);
}

}  // namespace
