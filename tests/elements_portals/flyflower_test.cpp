/*
 * Flies a lotus along a chain of legs by tapping it and checks its position after each flight. The
 * fixture builds four markers in a row and joins them into three legs, with the lotus starting at
 * the first. A tap flies one leg, reversing at either end of the chain; hitting ground sends the
 * lotus back to where the leg began. Figures on it become its children for the ride and go back to
 * its parent when they leave.
 */
#include "elements/flyflower.hpp"

#include "../characters/character_fixture.hpp"

using namespace quillo;

namespace {

// A lotus flying three legs along x: 0 -> 1 -> 2 -> 3, each one unit long.
class FlyflowerTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        MakeServices();
        level = qe::GameObject::Create("Level");
        qe::GameObject* go = qe::Resources::Instantiate("FlyingLotus", &level->transform());
        ASSERT_NE(go, nullptr) << qe::Resources::LastError();
        // Kept inactive while the markers and legs are put together.
        go->SetActive(false);
        lotus = go->GetComponent<Flyflower>();
        std::vector<qe::Ref<qe::GameObject>> pts;
        for (int i = 0; i <= 3; ++i) {
            qe::GameObject* m = qe::GameObject::Create("P" + std::to_string(i));
            m->transform().SetParent(&level->transform());
            m->transform().SetLocalPosition({float(i), 2, 0});
            pts.emplace_back(m);
        }
        // Neighbouring legs share a marker: leg 0 runs from point 0 to 1 and leg 1 from point 1 to
        // 2, so the end of one is the start of the next.
        for (int i = 0; i < 3; ++i) lotus->LstTrans.push_back({{pts[size_t(i)], pts[size_t(i) + 1]}});
        go->transform().SetLocalPosition({0, 2, 0});
        lotus->Awake();  // legs read again now that they are set
        go->SetActive(true);
        Frames(1);
    }
    float X() const { return lotus->transform().localPosition().x; }
    // Taps and waits out the leg: 1 unit at the default speed takes 0.6 s.
    float Fly() {
        lotus->Press();
        // At 60 frames a second 0.6 s is 36 frames, so 40 leave a small margin for arriving.
        Frames(40);
        return X();
    }
    qe::GameObject* level = nullptr;
    Flyflower* lotus = nullptr;
};

TEST_F(FlyflowerTest, TapsFlyTheLegsForwardsThenBackwardsWithoutEnd) {
    // After 3 the legs are flown in reverse down to 0, and from there forwards again.
    const float expected[] = {1, 2, 3, 2, 1, 0, 1, 2, 3};
    for (float x : expected) EXPECT_NEAR(Fly(), x, 1e-3f);
}

TEST_F(FlyflowerTest, TapWhileFlyingOrAfterTheWinDoesNothing) {
    lotus->Press();
    Frames(18);
    lotus->Press();
    // With the 18 frames before the second tap this makes 40, enough for the first leg alone.
    Frames(22);
    EXPECT_NEAR(X(), 1, 1e-3f) << "one leg only";
    EXPECT_EQ(lotus->IndexPath, 1);
    hub->WinPopup->SetActive(true);
    lotus->Press();
    Frames(40);
    EXPECT_NEAR(X(), 1, 1e-3f);
}

TEST_F(FlyflowerTest, MeetingTheGroundFliesBackToTheLegStartInTheTimeItTook) {
    Support("Rock", {1.0f, 2.2f}, {0.2f, 0.2f});  // half-way along the first leg's path
    lotus->Press();
    Frames(30);
    const float turned = X();
    ASSERT_LT(turned, 0.9f);
    // active stays true on the way back as well and drops only once the start is reached.
    EXPECT_TRUE(lotus->active);
    Frames(6);
    EXPECT_LT(X(), turned) << "on its way back";
    EXPECT_TRUE(FramesUntil([&] { return !lotus->active; }, 60));
    EXPECT_NEAR(X(), 0, 1e-3f);
    EXPECT_EQ(lotus->IndexPath, 0) << "the next tap retries the same leg";
}

TEST_F(FlyflowerTest, RidersAreCarriedAndStayWhereTheyStepOff) {
    SpawnHero({0, 2.05f}, false);
    // Without gravity the hero neither falls nor presses on the pad, so what moves it is its
    // parent.
    hero->Rig->gravityScale = 0;
    Frames(2);
    EXPECT_EQ(hero->transform().parent(), &lotus->transform()) << "riding";
    EXPECT_NEAR(Fly() - hero->transform().position().x, 0, 0.05f) << "carried to the leg's end";
    // The hero is put far off the pad but still as its child. The lotus has to notice this and let
    // it go before the next flight.
    hero->transform().SetParent(&lotus->transform());
    hero->transform().SetPosition({-3, 2.05f, 0});
    Frames(2);
    EXPECT_EQ(hero->transform().parent(), &level->transform()) << "stepped off: under the carrier's parent";
    EXPECT_NEAR(Fly(), 2, 1e-3f);
    EXPECT_NEAR(hero->transform().position().x, -3, 0.05f) << "left where it stepped off";
}

// A rider standing on the pad under gravity is carried once: by its parent,
// not a second time by the pad's friction.
TEST_F(FlyflowerTest, ARiderStandingOnThePadEndsAtTheLegsEnd) {
    SpawnHero({0, 2.02f}, false);
    // Gives the hero time to settle on the pad before its starting place is read.
    Frames(30);
    ASSERT_EQ(hero->transform().parent(), &lotus->transform()) << "riding";
    const float start = hero->transform().position().x;
    EXPECT_NEAR(Fly(), 1, 1e-3f);
    // Extra frames after the landing would let leftover sliding show up in the distance.
    Frames(10);
    EXPECT_NEAR(hero->transform().position().x - start, 1, 0.05f);
    EXPECT_NEAR(hero->transform().position().y, 2, 0.05f) << "still standing on the pad";
}

}  // namespace
