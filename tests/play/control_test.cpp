/*
 * Drives the walk control against a bare hero: each test builds the hub, puts a hero under the
 * control, calls the press, release or stop methods directly and reads the hero's flags and the
 * body's velocity. MakeHub must run before MakeHero, which hands the hero to the control that
 * MakeHub creates.
 */
#include "characters/character_base.hpp"
#include "hub_fixture.hpp"
#include "platform/physics/rigidbody2d.hpp"

using namespace quillo;

namespace {

class ControlTest : public HubTest {
protected:
    CharacterBase* MakeHero() {
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create("Hero");
        go->tag = "Player";
        rb = go->AddComponent<qe::Rigidbody2D>();
        rb->gravityScale = 0;  // no ground yet: keep it where it is
        auto* c = go->AddComponent<CharacterBase>();
        qe::World::Get().EndAwakeBatch();
        control->StartChoosePlayer(go);
        return c;
    }
    qe::Rigidbody2D* rb = nullptr;
};

TEST_F(ControlTest, WalkingOnTheGroundSetsStepTimesDirectionTimesSpeed) {
    MakeHub();
    CharacterBase* hero = MakeHero();
    hero->setGround = true;
    control->_OnMove(-1);
    EXPECT_TRUE(hero->setMove);
    EXPECT_EQ(hero->forw, -1);
    Frames(3);
    // 0.02 times direction -1 times 70 gives a velocity of -1.4.
    EXPECT_NEAR(rb->velocity.x, 0.02f * -1 * 70, 1e-4f);
    control->_OffMove();
    EXPECT_FALSE(hero->setMove);
    EXPECT_EQ(rb->velocity.x, 0.0f) << "stopping on the ground zeroes the velocity";
}

TEST_F(ControlTest, NoStartInTheAirAndMomentumKeptWhenReleasedInTheAir) {
    MakeHub();
    CharacterBase* hero = MakeHero();
    // Seeded with the opposite of the direction pressed below, so a remembered press would show as
    // -1.
    control->forwardVal = 1;
    hero->setGround = false;
    control->_OnMove(-1);
    EXPECT_FALSE(hero->setMove);
    EXPECT_EQ(control->forwardVal, 1) << "the direction is not remembered";

    hero->setGround = true;
    control->_OnMove(1);
    Frames(2);
    hero->setGround = false;  // walked off a ledge
    rb->SetVelocity({1.4f, -2.0f});
    control->_OffMove();
    EXPECT_FALSE(hero->setMove);
    // One more frame after the release, so that a per-frame update zeroing the velocity late would
    // be caught too.
    Frames(1);
    EXPECT_NEAR(rb->velocity.x, 1.4f, 1e-3f) << "momentum is kept in the air";
}

TEST_F(ControlTest, StopEndsControlAndMovesAreIgnored) {
    MakeHub();
    CharacterBase* hero = MakeHero();
    hero->setGround = true;
    control->setStop();
    EXPECT_FALSE(control->characterBase);
    control->_OnMove(1);
    EXPECT_FALSE(hero->setMove);
}

}  // namespace
