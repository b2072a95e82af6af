/*
 * Lets a bubble creature swallow heroes and a stone and follows what comes out. A caught figure is
 * hidden, then reappears as the child of a bubble, which starts to rise after a further delay
 * until it is popped or meets lava. The fixture puts the creature at the origin on a floor, and
 * the tests move figures onto it and find the resulting bubble by searching the world. A figure
 * freed by a pop lives on, while lava takes the figure along with the bubble.
 */
#include "../characters/character_fixture.hpp"
#include "elements/bubble.hpp"
#include "elements/spawn_bubble.hpp"
#include "platform/physics/circle_collider2d.hpp"

using namespace quillo;

namespace {

class BubblesTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        Floor("Floor", 0, 8);
        qe::GameObject* c = qe::Resources::Instantiate("BubbleCreature");
        EXPECT_NE(c, nullptr) << qe::Resources::LastError();
        c->transform().SetPosition({0, 0, 0});
        creature = c->GetComponent<SpawnBubble>();
    }
    // Returns the first live bubble, or null if there is none. Destroyed objects may still be
    // listed, so they are skipped and a popped bubble does not count.
    Bubble* TheBubble() {
        for (const auto& go : qe::World::Get().objects())
            if (!go->IsDestroyed())
                if (auto* b = go->GetComponent<Bubble>()) return b;
        return nullptr;
    }
    // The hero walks into the creature facing the given way and is blown away.
    Bubble* Catch(int facing) {
        // Spawned clear of the creature and moved onto it only after the facing is set, so the
        // catch sees the wanted direction.
        SpawnHero({-1.5f, 0.02f});
        hero->forw = facing;
        hero->transform().SetPosition({0, 0.02f, 0});
        Frames(2);
        EXPECT_FALSE(hero->gameObject().activeSelf()) << "swallowed";
        // With the two frames above this makes 42, enough to cover the 0.6 s between the catch and
        // the blowing.
        Frames(40);
        return TheBubble();
    }
    SpawnBubble* creature = nullptr;
};

TEST_F(BubblesTest, CaughtFigureRisesFrozenUntilPoppedAndFallsFacingAsCaught) {
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing);
        // Each pass needs a fresh world, so the fixture is rebuilt by hand. The first pass takes
        // down the one the framework set up, and the framework later takes down the last.
        TearDown();
        SetUp();
        Bubble* b = Catch(facing);
        ASSERT_NE(b, nullptr) << "blown 0.6 s after the catch";
        EXPECT_TRUE(hero->gameObject().activeSelf());
        EXPECT_TRUE(hero->IsChildBubble);
        EXPECT_FALSE(b->IsUp);
        Frames(32);
        ASSERT_TRUE(b->IsUp);
        const float y0 = hero->transform().position().y;
        // Asks for a walk while in the bubble; the figure must still show idle after the rise.
        hero->PlayAnim("walk", true);
        Frames(30);
        EXPECT_NEAR(hero->transform().position().y - y0, 0.5f, 0.05f) << "rises at SpeedMove with its child";
        EXPECT_EQ(Anim(), "idle") << "frozen in the bubble";
        hero->forw = -facing;  // the control layer may have turned it meanwhile
        b->Pop();
        Frames(1);
        EXPECT_EQ(TheBubble(), nullptr);
        EXPECT_FALSE(hero->IsChildBubble);
        // The facing at the catch wins over the opposite one set just before the pop.
        EXPECT_EQ(hero->forw, facing);
        EXPECT_TRUE(FramesUntil([&] { return Landed(); })) << "the freed figure falls back to the floor";
        EXPECT_TRUE(hero->Alive);
    }
}

TEST_F(BubblesTest, WhoIsCaught) {
    struct Case {
        const char* name;
        bool inBubble;  // already held in a bubble
        bool boxOnly;   // touches with a box collider only
        bool caught;
    };
    const Case cases[] = {
        {"a figure's round collider", false, false, true},
        {"a figure already in a bubble", true, false, false},
        {"a figure's box collider only", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SpawnHero({-2, 0.02f});
        hero->IsChildBubble = c.inBubble;
        // Switching off the round colliders leaves only the box to touch the creature.
        if (c.boxOnly)
            for (auto* col : hero->gameObject().GetComponents<qe::CircleCollider2D>()) col->SetEnabled(false);
        hero->transform().SetPosition({0, 0.02f, 0});
        // Longer than the 42 frames in Catch, so a bubble would exist by now and a swallowed hero
        // would be active again. That is why activeSelf is true in all three cases.
        Frames(45);
        EXPECT_EQ(TheBubble() != nullptr, c.caught);
        EXPECT_TRUE(hero->gameObject().activeSelf());
    }
}

TEST_F(BubblesTest, BigStoneIsBlownInABubbleToo) {
    qe::GameObject* stone = qe::Resources::Instantiate("StoneBig");
    ASSERT_NE(stone, nullptr);
    stone->transform().SetPosition({0, 0.4f, 0});
    Frames(45);
    Bubble* b = TheBubble();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->child.Get(), stone);
    EXPECT_TRUE(stone->activeSelf());
}

TEST_F(BubblesTest, LavaBurstsARisingBubbleAndKillsItsFigure) {
    Bubble* b = Catch(1);
    ASSERT_NE(b, nullptr);
    Frames(40);
    ASSERT_TRUE(b->IsUp);
    const qe::Vec3 p = b->transform().position();
    qe::GameObject* lava = qe::Resources::Instantiate("LavaDroplet");
    ASSERT_NE(lava, nullptr);
    // Without gravity the droplet stays above the bubble, which rises into it.
    lava->GetComponent<qe::Rigidbody2D>()->gravityScale = 0;
    lava->transform().SetPosition({p.x - 0.038f, p.y + 0.3f, 0});
    // The hero is destroyed with the bubble, so its end is observed through a reference and the
    // raw pointer is left alone.
    qe::Ref<CharacterBase> caught(hero);
    Frames(10);
    EXPECT_EQ(TheBubble(), nullptr) << "burst";
    EXPECT_FALSE(caught) << "gone with the bubble";
    EXPECT_TRUE(FramesUntil([&] { return hub->LosePopup->activeSelf(); }, 240))
        << "the hero's death loses the level";
}

}  // namespace
