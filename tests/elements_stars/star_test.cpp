/*
 * Drives star prefabs through a stepped physics world and checks when they may be collected: a
 * hidden star only after a tap, an ordinary one at the touch of an object tagged Player. A test
 * makes the hub first, spawns the star and lets two frames pass before it reads or taps it. The
 * star's own flags are then compared with the hub's count, and in the collecting tests with its
 * list of names.
 */
#include "elements/star.hpp"

#include "platform/render/sprite_renderer.hpp"
#include "stars_fixture.hpp"

using namespace quillo;

namespace {

using StarTest = StarsTest;

TEST_F(StarTest, HiddenStarCannotBeCollectedBeforeItIsTappedAndCanAfter) {
    MakeHub();
    Ground({0, -2.5f}, {8, 1});
    qe::GameObject* obj = Spawn("StarHidden", {0, 0});
    auto* s = obj->GetComponent<star>();
    s->namestar = "start_L_0_1";
    Frames(2);
    EXPECT_EQ(s->type, star::physicType::Down) << "its picture's sorting order is 0";
    EXPECT_EQ(s->starMain->sprite, "star_hidden");

    qe::GameObject* hero = Ball("Hero", "Player", {0, 1.5f});
    Seconds(1.5f);
    // The ground is 1 high around y = -2.5, so its top is at -2 and a ball of radius 0.2 rests
    // near -1.8. Being below -1.5 therefore means the hero has passed the star at 0.
    ASSERT_LT(hero->transform().position().y, -1.5f) << "the hero fell through the star";
    EXPECT_TRUE(s->Alive);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(hub->starGetinLevel, 0);

    // Parked on the ground 1.5 to the side, so the star can drop at x = 0 without meeting the hero
    // before the ground has been checked.
    hero->transform().SetPosition({1.5f, -1.8f, 0});
    Frames(3);
    Tap(*obj);
    EXPECT_TRUE(s->setClick);
    EXPECT_EQ(s->starMain->sprite, "star");
    EXPECT_EQ(s->starMain->orderInLayer, 2);
    EXPECT_EQ(obj->GetComponent<qe::Rigidbody2D>()->bodyType, qe::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(obj->GetComponent<qe::CircleCollider2D>()->isTrigger);
    EXPECT_TRUE(obj->activeSelf());

    Seconds(1.5f);
    EXPECT_TRUE(s->setColec) << "landed on the ground";
    EXPECT_TRUE(s->Alive) << "the ground does not collect it";
    EXPECT_NEAR(obj->transform().position().y, -2 + 0.3f, 0.05f);

    // Sends the hero left, back towards the star it was parked beside.
    hero->GetComponent<qe::Rigidbody2D>()->SetVelocity({-4, 0});
    Seconds(1.0f);
    EXPECT_FALSE(s->Alive);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(hub->starGetinLevel, 1);
    EXPECT_EQ(hub->nameStarInLevel, std::vector<std::string>{"start_L_0_1"});
}

TEST_F(StarTest, OrdinaryStarIsCollectedOnceByPlayersOnly) {
    struct Case {
        const char* tag;
        int toucherCount;
        int collected;
    };
    // Two players arrive together to show that a second touch in the same step adds nothing; for
    // the refused tag one toucher is enough.
    for (Case c : {Case{"Player", 2, 1}, Case{"Enemy", 1, 0}}) {
        SCOPED_TRACE(c.tag);
        // SetUp ran once for both cases, so the world is emptied here, and the camera that went
        // with it is made again.
        qe::World::Get().Reset();
        qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
        MakeHub();
        qe::GameObject* obj = Spawn("Star", {0, 0});
        auto* s = obj->GetComponent<star>();
        s->namestar = "start_L_4_0";
        Frames(2);
        EXPECT_EQ(s->type, star::physicType::None);
        EXPECT_EQ(s->starMain->sprite, "star");
        // Side by side, so both reach the star in the same physics step.
        for (int i = 0; i < c.toucherCount; ++i)
            Ball("Toucher", c.tag, {-0.12f + 0.24f * float(i), 1.0f}, 0.1f);
        // The balls start at x = -0.12 and 0.12 with radius 0.1, which leaves 0.04 between them,
        // so they fall without pushing each other.
        Seconds(1.0f);
        EXPECT_EQ(hub->starGetinLevel, c.collected);
        EXPECT_EQ(int(hub->nameStarInLevel.size()), c.collected);
        EXPECT_EQ(s->Alive, c.collected == 0);
        EXPECT_EQ(obj->activeSelf(), c.collected == 0);
    }
}

TEST_F(StarTest, TappingAnOrdinaryStarDoesNothing) {
    MakeHub();
    qe::GameObject* obj = Spawn("Star", {0, 0});
    auto* s = obj->GetComponent<star>();
    Frames(2);
    Tap(*obj);
    EXPECT_FALSE(s->setClick);
    // A hidden star that is tapped goes to order 2 and turns solid; 3 and a trigger show that this
    // tap changed neither.
    EXPECT_EQ(s->starMain->orderInLayer, 3);
    EXPECT_TRUE(obj->GetComponent<qe::CircleCollider2D>()->isTrigger);
}

}  // namespace
