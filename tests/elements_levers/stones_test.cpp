/*
 * Lets bodies fall, roll and stand on a pressure plate, a big stone and a breakable bridge, and
 * checks the door, the sounds and the debris that follow. Contacts come from the physics
 * simulation, so a body needs time to land before its effect is checked. Bodies are often moved
 * away by setting their position, which ends a contact without a walk. The bridge tests build on
 * the plate fixture but use only its shared world and helpers.
 */
#include "elements/stock_btn.hpp"
#include "elements/stone_big.hpp"
#include "elements/stone_bridge.hpp"
#include "levers_fixture.hpp"

using namespace quillo;

namespace {

// Plate() must run before DoorX(), which reads the door it creates.
class StonesTest : public LeversTest {
protected:
    // A plate on a floor whose top is y = 0, holding a door between posOpen (0, 3) and posOff (2, 3).
    StockBtn* Plate() {
        Box("Floor", {0, -0.5f}, {8, 1}, "Ground", false, 8);
        qe::GameObject* go = Spawn("PressurePlate", {0, 0});
        auto* p = go->GetComponent<StockBtn>();
        // The door starts on the Open marker, 2 units from Held. With time = 1 it therefore moves
        // at 2 units a second.
        door = Spawn("Platform", {0, 3});
        p->door.Reset(door);
        p->posOpen.Reset(Marker("Open", {0, 3}));
        p->posOff.Reset(Marker("Held", {2, 3}));
        p->time = 1.0f;
        Frames(2);
        return p;
    }
    float DoorX() const { return door->transform().position().x; }
    qe::GameObject* door = nullptr;
};

// A figure has two colliders, yet lstCharacter must hold it once: two figures give a size of 2,
// not 4. Counting colliders would upset both the clicks and the moment of release.
TEST_F(StonesTest, PlateHoldsItsDoorUntilTheLastBodyLeavesAndClicksOnFirstArrivalAndFirstLeave) {
    Count(&AudioManager::soundbtnIndirect);
    StockBtn* p = Plate();
    EXPECT_NEAR(p->getDis, 2.0f, 1e-4);
    // Two figures with two colliders each, one beside the other on the plate.
    qe::GameObject* a = Box("A", {-0.2f, 0.3f}, {0.3f, 0.3f}, "Player", true, 9);
    a->AddComponent<qe::CircleCollider2D>()->radius = 0.1f;
    Seconds(0.3f);
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_TRUE(p->On->activeSelf());
    qe::GameObject* b = Box("B", {0.25f, 0.3f}, {0.3f, 0.3f}, "umBru", true, 9);
    b->AddComponent<qe::CircleCollider2D>()->radius = 0.1f;
    Seconds(0.3f);
    EXPECT_EQ(OneShots(), 1u) << "no second click while pressed";
    EXPECT_EQ(p->lstCharacter.size(), 2u);
    Seconds(0.6f);
    EXPECT_NEAR(DoorX(), 2.0f, 0.02f) << "held at posOff";

    // Put down beyond the plate but still over the floor, so the only change is that it no longer
    // touches the plate.
    a->transform().SetPosition({-3, 0.3f, 0});
    Seconds(0.2f);
    EXPECT_EQ(OneShots(), 2u) << "the first to leave clicks";
    EXPECT_EQ(p->lstCharacter.size(), 1u);
    // As long as the door's whole way back, so a release at the first leave would show as a door
    // near x = 0.
    Seconds(1.0f);
    EXPECT_NEAR(DoorX(), 2.0f, 0.02f) << "still held by the second";

    b->transform().SetPosition({3, 0.3f, 0});
    Seconds(0.5f);
    EXPECT_EQ(OneShots(), 2u) << "the second leaving is silent";
    EXPECT_TRUE(p->Off->activeSelf());
    Seconds(0.6f);
    EXPECT_NEAR(DoorX(), 0.0f, 0.02f);
}

TEST_F(StonesTest, PlateHeldByABigStoneIsReleasedWhenItRollsOffAndReversesAtOneSpeed) {
    StockBtn* p = Plate();
    qe::GameObject* stone = Spawn("StoneBig", {0, 1.2f});
    // Covers the stone's fall and the door's 1 s of travel after it.
    Seconds(1.5f);
    ASSERT_EQ(p->lstCharacter.size(), 1u);
    EXPECT_NEAR(DoorX(), 2.0f, 0.05f) << "the stone holds the door";
    // Pushed, it rolls off the plate.
    stone->GetComponent<qe::Rigidbody2D>()->SetVelocity({4, 0});
    // Waits at most 2 s and stops on the frame of the release, so the half second below is
    // measured from the moment the door starts back.
    for (int i = 0; i < 120 && !p->lstCharacter.empty(); ++i) Frames(1);
    EXPECT_TRUE(p->lstCharacter.empty()) << "released when it rolled off";
    EXPECT_GT(stone->transform().position().x, 0.5f);
    Seconds(0.5f);
    const float halfWay = DoorX();
    EXPECT_GT(halfWay, 0.1f) << "on its way back to posOpen";
    EXPECT_LT(halfWay, 1.9f);
    // Back onto the plate: the door turns round and is held again in about the time it has come.
    const float remaining = p->TravelTime(*p->posOff.Get());
    // The speed stays at 2 units a second wherever the door turns round. From x = 1 it needs (2 -
    // 1) / 2 = 0.5 s, not the full second.
    EXPECT_NEAR(remaining, (2.0f - halfWay) / 2.0f, 0.01f);
}

// The crate lands on the plate like a figure would, and its tag alone keeps it from being listed.
TEST_F(StonesTest, PlateIgnoresOtherTagsAndAfterItIsDisabledMakesNoClick) {
    Count(&AudioManager::soundbtnIndirect);
    StockBtn* p = Plate();
    Box("Crate", {0, 0.3f}, {0.3f, 0.3f}, "Untagged", true);
    Seconds(0.5f);
    EXPECT_TRUE(p->lstCharacter.empty());
    EXPECT_EQ(OneShots(), 0u);
    EXPECT_NEAR(DoorX(), 0.0f, 0.01f);

    qe::GameObject* hero = Box("Hero", {0.2f, 0.3f}, {0.3f, 0.3f}, "Player", true, 9);
    Seconds(0.3f);
    EXPECT_EQ(OneShots(), 1u);
    // Disabled while the hero is still on it, so the leave that follows would have been the first
    // one and would have clicked.
    p->SetEnabled(false);
    EXPECT_FALSE(p->alive);
    hero->transform().SetPosition({3, 0.3f, 0});
    Seconds(0.5f);
    EXPECT_EQ(OneShots(), 1u);
}

TEST_F(StonesTest, BigStoneSoundsOnEveryLandingAfterTheFirstAndNotOnASecondGroundWhileGrounded) {
    Count(&AudioManager::soundFall);
    // The floors meet at x = 1.5: the first spans -1.5 to 1.5, the second 1.5 to 4.5.
    Box("Floor", {0, -0.5f}, {3, 1}, "Ground", false, 8);
    Box("Floor2", {3, -0.5f}, {3, 1}, "Ground", false, 8);
    qe::GameObject* go = Spawn("StoneBig", {0, 1});
    auto* s = go->GetComponent<StoneBig>();
    auto* rb = go->GetComponent<qe::Rigidbody2D>();
    Seconds(1.0f);
    EXPECT_TRUE(s->colect);
    EXPECT_TRUE(s->setFirstGroundColection);
    EXPECT_EQ(OneShots(), 0u) << "the first landing is silent";

    go->transform().SetPosition({0, 2, 0});
    // Clears what the body carried from the first landing, so it falls from rest.
    rb->SetVelocity({0, 0});
    Seconds(1.0f);
    EXPECT_EQ(OneShots(), 1u) << "the second landing thuds";

    // Rolling from one floor onto the next, it is never airborne.
    rb->SetVelocity({3, 0});
    // Checked on each frame, because a stone that lost the ground for a single frame at the seam
    // would thud again on the second floor.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_TRUE(s->colect);
    }
    // Past the seam at 1.5, so the change of floors has really taken place.
    EXPECT_GT(go->transform().position().x, 1.6f);
    EXPECT_EQ(OneShots(), 1u);
}

TEST_F(StonesTest, BigStoneFreeRollsAndNoneKeepsItsConstraints) {
    for (auto type : {StoneBig::typeStone::Free, StoneBig::typeStone::None}) {
        qe::GameObject* go = Spawn("StoneBig", {0, 5});
        auto* rb = go->GetComponent<qe::Rigidbody2D>();
        // Frozen by hand before the type is set, so the first frame shows whether the stone
        // releases the rotation (Free) or leaves it alone (None).
        rb->freezeRotation = true;
        go->GetComponent<StoneBig>()->type = type;
        Frames(1);
        EXPECT_EQ(rb->freezeRotation, type == StoneBig::typeStone::None);
    }
}

class BridgeTest : public StonesTest {
protected:
    // Makes the break sound countable and cuts the bridge down to the wanted number of children.
    // Call it after SetUp, which would silence the clip again.
    StoneBridge* Bridge(int pieces = 4) {
        Count(&AudioManager::ZQ_GP_Broken_lavar);
        go = Spawn("StoneBridge", {0, 0});
        // Runs from the last child to the first, so removing one does not shift the indexes still
        // to be visited.
        for (int i = int(go->transform().children().size()) - 1; i >= pieces; --i)
            qe::World::Get().DestroyNow(&go->transform().children()[size_t(i)]->gameObject());
        Frames(1);
        return go->GetComponent<StoneBridge>();
    }
    // Destroyed objects can still be in the world's list, so they are skipped.
    static size_t Debris() {
        size_t n = 0;
        for (const auto& o : qe::World::Get().objects())
            if (!o->IsDestroyed() && o->name == "BridgeDebris") ++n;
        return n;
    }
    // A reference, so it turns false when the bridge is destroyed. Several tests use that as the
    // sign of a break.
    qe::Ref<qe::GameObject> go;
};

TEST_F(BridgeTest, PressBreaksAtOnceWithSoundAndOnePieceOfDebrisPerChild) {
    // With 0 pieces the bridge must still break and sound, only without debris.
    for (int pieces : {4, 0}) {
        SCOPED_TRACE(pieces);
        qe::World::Get().Reset();
        SetUp();
        Bridge(pieces);
        Press(*go.Get());
        EXPECT_FALSE(go);
        EXPECT_EQ(OneShots(), 1u);
        EXPECT_EQ(Debris(), size_t(pieces));
        Seconds(StoneBridge::kDebrisLife + 0.1f);
        EXPECT_EQ(Debris(), 0u);
    }
}

TEST_F(BridgeTest, FigureStandingOnItBreaksItTwoSecondsAfterTheFirstContactAndFalls) {
    Bridge();
    qe::GameObject* hero = Box("Hero", {0, 0.4f}, {0.3f, 0.3f}, "Player", true, 9);
    Seconds(0.3f);  // landed
    // 1.8 s after the hero was created the bridge must hold, and at 2.15 s it must be gone. The 2
    // s run from the contact, which comes shortly after the start.
    Seconds(1.5f);
    ASSERT_TRUE(go) << "still whole before 2 s";
    Seconds(0.35f);
    EXPECT_FALSE(go);
    EXPECT_EQ(OneShots(), 1u);
    const float y = hero->transform().position().y;
    Seconds(0.3f);
    EXPECT_LT(hero->transform().position().y, y - 0.2f) << "nothing holds it up any more";
}

TEST_F(BridgeTest, FigureThatBrushesItAndWalksOnStillBreaksIt) {
    Bridge();
    qe::GameObject* hero = Box("Hero", {0, 0.4f}, {0.3f, 0.3f}, "Player", true, 9);
    // 0.2 s is enough to touch down. The hero is then moved away and stopped, so only the
    // countdown already begun can break the bridge.
    Frames(12);
    hero->transform().SetPosition({5, 0.4f, 0});
    hero->GetComponent<qe::Rigidbody2D>()->SetVelocity({0, 0});
    // Brings the time to 1.8 s after the start. The next 0.3 s pass the 2 s mark.
    Seconds(1.6f);
    ASSERT_TRUE(go);
    Seconds(0.3f);
    EXPECT_FALSE(go) << "2 s after the brief contact";
}

TEST_F(BridgeTest, PressWhileAFigureStandsOnItBreaksAtOnceAndThePendingBreakGoesWithIt) {
    Bridge();
    // Off centre, so the hero does not cover the middle of the bridge, where the press lands.
    Box("Hero", {0.5f, 0.4f}, {0.3f, 0.3f}, "Player", true, 9);
    Seconds(0.5f);
    Press(*go.Get());
    EXPECT_FALSE(go);
    // Goes past the moment the countdown from the hero's contact would have ended, so a second
    // break would add a second sound.
    Seconds(2.5f);
    EXPECT_EQ(OneShots(), 1u) << "broken once";
}

}  // namespace
