/*
 * Sends a giraffe along marked routes and checks where it stops, which route comes next and what
 * it carries. A tap starts one route; the giraffe then walks until it is no longer active, and
 * only then does the next tap count. What stands on its back becomes its child while riding and
 * goes back under the level on stepping off. The tests therefore compare parents as well as
 * positions.
 */
#include "character_fixture.hpp"
#include "characters/girafe_controller.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/core/transform.hpp"

using namespace quillo;

namespace {

// A giraffe at the level's origin on a floor at y 0, with two routes along x:
// 0 -> 1 and 1 -> 3. Riders stand on its back, 1.2 above its feet.
class GirafeTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        level = qe::GameObject::Create("Level");
        // The floor hangs under the same level object as the giraffe, with the level at the
        // origin, so local and world positions agree.
        Support("Floor", {0, -0.1f}, {12, 0.2f})->transform().SetParent(&level->transform());
        qe::GameObject* go = qe::Resources::Instantiate("Giraffe", &level->transform());
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        go->SetActive(false);
        giraffe = go->GetComponent<GirafeController>();
        // The second route begins at x 1, where the first one ends, so the giraffe can walk them
        // in turn without a jump.
        giraffe->LstTrans.push_back({{Marker(0), Marker(1)}});
        giraffe->LstTrans.push_back({{Marker(1), Marker(3)}});
        giraffe->Awake();  // routes read again now that they are set
        go->SetActive(true);
        Frames(1);
    }
    qe::Ref<qe::GameObject> Marker(float x) {
        qe::GameObject* m = qe::GameObject::Create("P");
        m->transform().SetParent(&level->transform());
        m->transform().SetLocalPosition({x, 0, 0});
        return qe::Ref<qe::GameObject>(m);
    }
    float X() const { return giraffe->transform().localPosition().x; }
    float Walk() {
        giraffe->Press();
        // Allows up to 10 seconds. The result is not checked here, so a giraffe that never stops
        // shows up as a wrong x in the caller.
        FramesUntil([&] { return !giraffe->active; }, 600);
        return X();
    }
    std::string GiraffeAnim() const {
        qe::TrackEntry* e = giraffe->anim->state()->GetCurrent(0);
        return e ? e->animationName() : "<none>";
    }

    qe::GameObject* level = nullptr;
    GirafeController* giraffe = nullptr;
};

TEST_F(GirafeTest, TapsWalkTheRoutesForwardsThenBackwardsWithoutEnd) {
    // Starting at 0, the taps lead to 1 and 3, then back over the reversed routes to 1 and 0, and
    // the fifth tap goes forwards again.
    const float expected[] = {1, 3, 1, 0, 1, 3};
    for (float x : expected) EXPECT_NEAR(Walk(), x, 1e-3f);
}

TEST_F(GirafeTest, ATapOnItsWayDoesNothingAndEachRouteTakesItsOwnTime) {
    giraffe->Press();
    EXPECT_EQ(GiraffeAnim(), "walk");
    Frames(12);
    // Measured after 0.2 s, to prove that the giraffe has really set off when the second tap
    // comes.
    const float mid = X();
    giraffe->Press();  // tapped while on its way
    EXPECT_GT(mid, 0.05f);
    ASSERT_TRUE(FramesUntil([&] { return !giraffe->active; }, 600));
    EXPECT_NEAR(X(), 1, 1e-3f) << "the first route, not restarted";
    // On arrival the index already points at the route for the next tap, and the time checked
    // below is that route's.
    EXPECT_EQ(giraffe->IndexPath, 1);
    EXPECT_EQ(GiraffeAnim(), "idle");
    // A route's time is its length times Speed, so Speed acts as time per unit: from 1 to 3 takes
    // twice its value.
    EXPECT_NEAR(giraffe->RouteTime(), 2 * giraffe->Speed, 1e-5f) << "route 1 is 2 units long";
    Walk();
    Walk();  // back along route 1 reversed: its own length, not route 0's
    EXPECT_TRUE(giraffe->flipMove);
    // The two walks went to 3 and back to 1. The next stretch runs from 1 to 0, one unit long, so
    // the time is one Speed.
    EXPECT_NEAR(giraffe->RouteTime(), 1 * giraffe->Speed, 1e-5f);
}

TEST_F(GirafeTest, WhatStandsOnItsBackRidesWithoutSlippingAndIsLetGoWhereItStepsOff) {
    SpawnHero({0, 1.3f});
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }));
    EXPECT_EQ(hero->transform().parent(), &giraffe->transform()) << "riding";
    // The offset is measured after landing, so the test needs only that it stays the same, not
    // that the hero stands in the middle.
    const float offset = hero->transform().position().x - giraffe->transform().position().x;
    const float y = hero->transform().position().y;
    giraffe->Press();
    // Samples the ride ten times, 6 frames apart, so slipping on the way is caught even if the
    // hero ends up in the right place.
    for (int i = 0; i < 10; ++i) {
        Frames(6);
        EXPECT_NEAR(hero->transform().position().x - giraffe->transform().position().x, offset, 0.02f);
        EXPECT_NEAR(hero->transform().position().y, y, 0.02f) << "no jitter";
    }
    ASSERT_TRUE(FramesUntil([&] { return !giraffe->active; }, 600));
    EXPECT_NEAR(hero->transform().position().x, 1 + offset, 0.03f);
    control->_OnMove(-1);  // off its tail end, out of its way
    ASSERT_TRUE(FramesUntil([&] { return hero->transform().parent() != &giraffe->transform(); }, 120));
    EXPECT_EQ(hero->transform().parent(), &level->transform()) << "under the giraffe's parent";
    Frames(30);  // and on, clear of its legs
    control->_OffMove();
    ASSERT_TRUE(FramesUntil([&] { return Landed(); }, 200));
    // The hero now stands on the floor; the next walk takes the giraffe on to 3 and must leave it
    // here.
    const float left = hero->transform().position().x;
    Walk();
    EXPECT_NEAR(hero->transform().position().x, left, 0.02f) << "no longer carried";
}

TEST_F(GirafeTest, AStarOnItsBackRidesToo) {
    // The star is a trigger spanning y 1.3 to 1.6, just above the back at 1.2, so it rides without
    // resting on it as a solid body would.
    qe::GameObject* star = Support("Star", {0, 1.45f}, {0.3f, 0.3f}, "Star", true);
    star->transform().SetParent(&level->transform());
    Frames(2);
    EXPECT_EQ(star->transform().parent(), &giraffe->transform());
    Walk();
    EXPECT_NEAR(star->transform().position().x, 1, 1e-3f);
}

TEST_F(GirafeTest, RockOnTheWaySendsItBackAndTheRouteWaitsForTheNextTap) {
    // The rock covers x 0.75 to 1.05 and y 1.6 to 2.2. It hangs above the height of the back and
    // across the end of the route at x 1, so the giraffe meets it before arriving.
    qe::GameObject* rock = Support("Rock", {0.9f, 1.9f}, {0.3f, 0.6f});
    rock->transform().SetParent(&level->transform());
    EXPECT_NEAR(Walk(), 0, 1e-3f) << "back at the start";
    EXPECT_EQ(giraffe->IndexPath, 0);
    EXPECT_EQ(GiraffeAnim(), "idle");
    qe::Destroy(rock);
    // One step lets the world drop the rock before the next tap.
    Frames(1);
    EXPECT_NEAR(Walk(), 1, 1e-3f) << "the same route, retried";
}

TEST_F(GirafeTest, TheWinMakesItHappy) {
    hub->onCompleteLevel.Invoke();
    EXPECT_EQ(GiraffeAnim(), "happy");
}

}  // namespace
