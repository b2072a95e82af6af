/*
 * Drives levers, buttons and wheels through injected pointer input and checks where the platforms,
 * gates, doors and bridges wired to them end up. A test spawns a prefab, wires its target and its
 * end markers by hand, and steps two frames before the first gesture so that the control has run
 * with its wiring in place. After that it alternates gestures with stretches of simulated time,
 * and the waits are chosen to land inside a run or just after it. The last tests cover what
 * happens to parts handed to the registry and to a press that outlasts a run.
 */
#include <functional>

#include "elements/buttonlever.hpp"
#include "elements/door_btn.hpp"
#include "elements/lever.hpp"
#include "elements/lever_wheel.hpp"
#include "elements/wheel.hpp"
#include "levers_fixture.hpp"

using namespace quillo;

namespace {

// Lever() must run before ElevatorY() or a check on the elevator, because it fills the pointer the
// others read.
class ControlsTest : public LeversTest {
protected:
    // A lever at the origin whose elevator waits at down (0, -2) and rises to up (0, 1).
    lever* Lever(lever::typelever type, lever::typeButton btn) {
        // The lever stands at x = -2 while the elevator travels along x = 0, so the two do not
        // overlap under the pointer.
        qe::GameObject* go = Spawn("Lever", {-2, 0});
        auto* l = go->GetComponent<lever>();
        l->type = type;
        l->typebtn = btn;
        // The platform starts exactly on the Down marker, so a full run covers 3 units, from y =
        // -2 to y = 1.
        elevator = Spawn("Platform", {0, -2});
        l->elevator.Reset(elevator);
        l->down.Reset(Marker("Down", {0, -2}));
        l->up.Reset(Marker("Up", {0, 1}));
        Frames(2);
        return l;
    }
    float ElevatorY() const { return elevator->transform().localPosition().y; }
    // Takes three frames: press on the lever, move to half the offset, release at the full offset.
    // With an offset of {0, 0} the pointer stays in place, which makes it a tap.
    void Swipe(lever& l, qe::Vec2 by) {
        const qe::Vec2 p = ScreenOf(l.gameObject());
        Drag(p, {p + by * 0.5f, p + by});
    }
    // Belongs to the world, not to the test. Once the world has been reset it must be filled again
    // by Lever() before use.
    qe::GameObject* elevator = nullptr;
};

// Each row starts with the elevator down, so a gesture that asks to raise starts a run and one
// that asks to lower changes nothing.
TEST_F(ControlsTest, LeverSwipeRaisesOrLowersByDirectionAndDistanceAlongItsAxis) {
    using T = lever::typelever;
    using B = lever::typeButton;
    struct Case {
        const char* name;
        T type;
        B btn;
        qe::Vec2 swipe;  // screen pixels, y down
        bool raises;     // from down; false: the swipe asks to lower and nothing moves
    };
    // Only movement along the lever's own axis counts. The swipe {150, 4} on a Y lever is 4 pixels
    // long for that lever, too short for a direction, so it acts as a tap and toggles from down to
    // up. On an X lever typebtn decides which side raises: right for Down, left for Up.
    const Case cases[] = {
        {"Y: swipe down raises", T::Y, B::Up, {0, 120}, true},
        {"Y: swipe up would lower", T::Y, B::Up, {0, -120}, false},
        {"Y: sideways reads as a tap", T::Y, B::Up, {150, 4}, true},
        {"X Down: swipe right raises", T::X, B::Down, {120, 0}, true},
        {"X Down: swipe left would lower", T::X, B::Down, {-120, 0}, false},
        {"X Up: swipe left raises", T::X, B::Up, {-120, 0}, true},
        {"X Up: swipe right would lower", T::X, B::Up, {120, 0}, false},
        {"a tap (a few pixels of jitter) toggles", T::X, B::Up, {3, -2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, so each row resets the world and calls it
        // again. Pointers from the previous row are dead from here on.
        qe::World::Get().Reset();
        SetUp();
        lever* l = Lever(c.type, c.btn);
        Swipe(*l, c.swipe);
        // Read right after the release: touch is true while a run is under way, so it tells at
        // once whether the swipe was accepted.
        EXPECT_EQ(l->touch, c.raises) << "a swipe that cannot act leaves the lever free at once";
        // 192 frames, a little more than the 3 s a run takes, so the elevator has arrived and the
        // lever is free again.
        Seconds(3.2f);
        EXPECT_NEAR(ElevatorY(), c.raises ? 1.0f : -2.0f, 0.02f);
        EXPECT_EQ(l->setDown, !c.raises);
        EXPECT_FALSE(l->touch);
    }
}

// The second tap falls about 1.5 s into the run. Had it been accepted, the elevator would not
// stand at the top at the end of the first 3.2 s.
TEST_F(ControlsTest, LeverIgnoresSwipesWhileRunningThenTogglesBackWithTheGearsAndSound) {
    // Has to come before the tap, since the clip name is read when the sound is played.
    Count(&AudioManager::soundGat);
    lever* l = Lever(lever::typelever::Y, lever::typeButton::Up);
    qe::GameObject* gearR = l->rangCua_R.Get();
    qe::GameObject* gearL = l->rangCua_L.Get();
    ASSERT_TRUE(gearR && gearL);
    Swipe(*l, {0, 0});  // a tap raises from down
    EXPECT_TRUE(l->touch);
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_FALSE(leverLoop->mute) << "the lever loop is heard while it runs";
    Seconds(1.5f);
    EXPECT_NEAR(l->Lever->transform().localRotation(), lever::kRaisedAngle, 0.5f)
        << "the handle turned first";
    Swipe(*l, {0, 0});  // mid-run: ignored
    // At 180 degrees a second, 300 degrees take about 1.67 s. The gears have had enough time for
    // that here, even though the handle turned before them.
    Seconds(1.0f);
    // Raising turns gear R backwards and gear L forwards, 180 degrees a second.
    EXPECT_LT(gearR->transform().localRotation(), -300.0f);
    EXPECT_GT(gearL->transform().localRotation(), 300.0f);
    Seconds(0.7f);
    EXPECT_NEAR(ElevatorY(), 1.0f, 0.02f);
    EXPECT_FALSE(l->setDown);
    EXPECT_TRUE(leverLoop->mute) << "silent again 3 s after the run began";
    // Compared exactly half a second later, so even one more frame of turning would fail the test.
    const float gearAtRest = gearR->transform().localRotation();
    Seconds(0.5f);
    EXPECT_EQ(gearR->transform().localRotation(), gearAtRest) << "the gears stop with the elevator";

    Swipe(*l, {0, 0});  // the tap now lowers
    Seconds(3.2f);
    EXPECT_NEAR(ElevatorY(), -2.0f, 0.02f);
    EXPECT_TRUE(l->setDown);
    EXPECT_EQ(l->Lever->transform().localRotation(), 0.0f);
}

// The crate is a separate body in the world, not a child of the platform, so it rises only if the
// moving platform pushes it up.
TEST_F(ControlsTest, ElevatorCarriesWhatStandsOnIt) {
    lever* l = Lever(lever::typelever::Y, lever::typeButton::Up);
    qe::GameObject* crate = Box("Crate", {0, -1.6f}, {0.4f, 0.4f}, "Untagged", true);
    // The crate is created slightly above the platform and needs this time to drop and come to
    // rest before the lift starts.
    Seconds(0.5f);
    Swipe(*l, {0, 120});
    Seconds(3.5f);
    // The platform's centre ends at 1.0, its top is 0.15 above that, and half of the crate's 0.4
    // height is 0.2, which gives 1.35.
    EXPECT_NEAR(crate->transform().position().y, 1.0f + 0.15f + 0.2f, 0.05f) << "lifted, not left behind";
}

TEST_F(ControlsTest, GateButtonMovesTheGateInTwoSecondsAndIgnoresPressesMeanwhile) {
    Count(&AudioManager::soundbtnLive);
    qe::GameObject* go = Spawn("ButtonLever", {-2, 0});
    auto* b = go->GetComponent<Buttonlever>();
    qe::GameObject* gate = Spawn("Platform", {1, -1});
    b->lever.Reset(gate);
    b->posOff.Reset(Marker("Off", {1, -1}));
    b->posOpen.Reset(Marker("Open", {1, 1}));
    Frames(2);
    // The markers were created under the level. The button has moved them to the registry during
    // the two frames above.
    EXPECT_EQ(b->posOff->transform().parent(), &registry->transform());
    EXPECT_EQ(b->posOpen->transform().parent(), &registry->transform());

    // Press returns the object that took the pointer, so this also proves that nothing else covers
    // the button.
    EXPECT_EQ(Press(*go), go);
    EXPECT_TRUE(b->setOn);
    // setTouch is false for as long as the gate moves and presses are refused. It turns true again
    // on arrival.
    EXPECT_FALSE(b->setTouch);
    EXPECT_FALSE(b->Off->activeSelf());
    EXPECT_TRUE(b->On->activeSelf());
    EXPECT_FALSE(leverLoop->mute);
    Seconds(1.0f);
    Press(*go);  // ignored while it moves
    EXPECT_TRUE(b->setOn);
    EXPECT_EQ(OneShots(), 1u);
    // With the wait before the second press this makes about 2.1 s, just past the 2 s of the move.
    // A restart or a reversal by that press would leave the gate short of y = 1.
    Seconds(1.1f);
    EXPECT_NEAR(gate->transform().position().y, 1.0f, 0.02f);
    EXPECT_TRUE(b->setTouch);
    EXPECT_TRUE(leverLoop->mute) << "the loop stops with the gate";

    Press(*go);
    EXPECT_FALSE(b->setOn);
    EXPECT_TRUE(b->Off->activeSelf());
    Seconds(2.1f);
    EXPECT_NEAR(gate->transform().position().y, -1.0f, 0.02f);
}

// Works like the gate button, but the door covers its 2 units in about 1 s, so the second press at
// 0.5 s comes mid-move.
TEST_F(ControlsTest, DoorButtonPressedWhileTheDoorMovesIsIgnoredAndTheNextPressReverses) {
    Count(&AudioManager::soundbtnLive);
    qe::GameObject* go = Spawn("DoorButton", {-2, 0});
    auto* b = go->GetComponent<DoorBtn>();
    ASSERT_TRUE(b->buttonCollider);
    EXPECT_EQ(b->buttonCollider->radius, DoorBtn::kButtonRadius);
    qe::GameObject* door = Spawn("Platform", {1, 0});
    b->door.Reset(door);
    b->posOff.Reset(Marker("Closed", {1, 0}));
    b->posOpen.Reset(Marker("Open", {1, 2}));
    Frames(2);
    // Here the moving door itself goes to the registry, not just its markers.
    EXPECT_EQ(door->transform().parent(), &registry->transform());

    EXPECT_EQ(Press(*go), go);
    EXPECT_TRUE(b->setOn);
    EXPECT_TRUE(b->On->activeSelf());
    Seconds(0.5f);
    Press(*go);
    EXPECT_TRUE(b->setOn) << "mid-move press ignored";
    EXPECT_EQ(OneShots(), 1u);
    Seconds(0.6f);
    EXPECT_NEAR(door->transform().position().y, 2.0f, 0.02f);
    Press(*go);
    EXPECT_FALSE(b->setOn);
    EXPECT_TRUE(b->Off->activeSelf());
    Seconds(1.1f);
    EXPECT_NEAR(door->transform().position().y, 0.0f, 0.02f);
}

// The platform's place between down and up and the wheel's angle between 0 and kFullTurn are the
// same fraction.
TEST_F(ControlsTest, PlatformWheelPlacesThePlatformInProportionToCircularDrags) {
    qe::GameObject* go = Spawn("WheelLever", {0, 2});
    auto* w = go->GetComponent<Lever_wheel>();
    qe::GameObject* platform = Spawn("Platform", {-1, -1});
    w->Lever.Reset(platform);
    w->down.Reset(Marker("Down", {-2, -1}));
    w->up.Reset(Marker("Up", {2, -1}));
    Frames(2);
    // The platform stands at x = -1 on a track from -2 to 2, so the fraction is (-1 + 2) / 4 =
    // 0.25 and the wheel must begin at 180 degrees rather than 0.
    EXPECT_NEAR(w->wheelAngle, 0.25f * Lever_wheel::kFullTurn, 0.5f) << "starts where the platform stands";

    const qe::Vec2 c = ScreenOf(*go);
    // One full clockwise turn of the finger, starting at the bottom: the wrap is crossed twice.
    std::vector<qe::Vec2> turn = Arc(c, 50, 180, 540, 25);
    Drag(turn.front(), turn);
    // The finger's full turn adds 180 degrees to the starting 180. That makes 360, half of the
    // full range, which puts the platform at x = 0.
    EXPECT_NEAR(w->wheelAngle, 180 + 180, 0.5f);
    Frames(2);
    EXPECT_NEAR(platform->transform().position().x, 0.0f, 0.02f);
    // The steering wheel shows the angle with the opposite sign, the right gear with the same
    // sign.
    EXPECT_NEAR(w->Steering_wheel->transform().localRotation(), -w->wheelAngle, 0.01f);
    EXPECT_NEAR(w->rangCuaR->transform().localRotation(), w->wheelAngle, 0.01f);

    // Three quick counter-clockwise turns run it to its stop at down and no further.
    std::vector<qe::Vec2> back = Arc(c, 50, 0, -1080, 60);
    Drag(back.front(), back);
    Frames(2);
    // An exact comparison, since the angle is held at the limit and not merely close to it.
    EXPECT_EQ(w->wheelAngle, 0.0f);
    EXPECT_NEAR(platform->transform().position().x, -2.0f, 0.02f);
    EXPECT_TRUE(wheelLoop->mute);
}

TEST_F(ControlsTest, BridgeWheelRotatesTheBridgeToItsTargetAtTheFullTurn) {
    qe::GameObject* go = Spawn("WheelBridge", {0, 2});
    auto* w = go->GetComponent<Wheel>();
    // Set before the first frames, like the bridge reference below, so the wheel starts with its
    // final wiring.
    w->targetAngle = -90;
    qe::GameObject* bridge = Spawn("DrawBridge", {1, -1});
    w->bridge_Main.Reset(bridge);
    Frames(2);
    EXPECT_EQ(w->maxAngle, 720.0f);
    const qe::Vec2 c = ScreenOf(*go);
    std::vector<qe::Vec2> halfTurn = Arc(c, 60, -90, 90, 20);
    Drag(halfTurn.front(), halfTurn);
    Frames(2);
    // A half turn is 180 of 720 degrees, a quarter of the way to -90, so the bridge stands at
    // -22.5.
    EXPECT_NEAR(bridge->transform().rotation(), -90 * 180 / 720.0f, 0.5f);
    // Sweeps another 810 degrees, more than the 540 still left, to show that the wheel and the
    // bridge stop at their limits.
    std::vector<qe::Vec2> more = Arc(c, 60, 90, 900, 45);
    Drag(more.front(), more);
    Frames(2);
    EXPECT_EQ(w->wheelAngle, 720.0f);
    EXPECT_NEAR(bridge->transform().rotation(), -90.0f, 0.5f);
}

}  // namespace

namespace {

// Every part a control moves out of its own hierarchy goes to the level's
// registry and is destroyed when the hub empties it.
TEST_F(ControlsTest, PartsHandedToTheRegistryGoWithTheLevel) {
    struct Case {
        const char* prefab;
        // Wires one spawned control and returns the parts it is expected to give to the registry.
        std::function<std::vector<qe::GameObject*>(qe::GameObject&)> wire;
    };
    const Case cases[] = {
        {"ButtonLever",
         [this](qe::GameObject& go) {
             auto* b = go.GetComponent<Buttonlever>();
             b->posOff.Reset(Marker("Off", {1, 0}));
             b->posOpen.Reset(Marker("Open", {1, 1}));
             b->Box.Reset(Marker("Frame", {0, 0}));
             return std::vector<qe::GameObject*>{b->posOff.Get(), b->posOpen.Get(), b->Box.Get()};
         }},
        {"DoorButton",
         [this](qe::GameObject& go) {
             auto* b = go.GetComponent<DoorBtn>();
             b->door.Reset(Spawn("Platform", {1, 0}));
             b->posOff.Reset(Marker("Closed", {1, 0}));
             b->posOpen.Reset(Marker("Open", {1, 1}));
             return std::vector<qe::GameObject*>{b->door.Get(), b->posOff.Get(), b->posOpen.Get()};
         }},
        {"WheelLever",
         [this](qe::GameObject& go) {
             auto* w = go.GetComponent<Lever_wheel>();
             w->Lever_Main.Reset(Spawn("Platform", {1, 0}));
             w->Box.Reset(Marker("Frame", {0, 0}));
             return std::vector<qe::GameObject*>{w->Lever_Main.Get(), w->Box.Get()};
         }},
        {"WheelBridge",
         [this](qe::GameObject& go) {
             auto* w = go.GetComponent<Wheel>();
             w->bridge_Main.Reset(Spawn("DrawBridge", {1, 0}));
             return std::vector<qe::GameObject*>{w->bridge_Main.Get()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        qe::GameObject* go = Spawn(c.prefab, {-1, 0});
        // References are kept instead of raw pointers because they read as false once their object
        // is destroyed, which the last loop relies on.
        std::vector<qe::Ref<qe::GameObject>> parts;
        for (qe::GameObject* p : c.wire(*go)) parts.emplace_back(p);
        Frames(2);
        for (auto& p : parts) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->transform().parent(), &registry->transform());
        }
        registry->Clear();
        // The parts are checked one frame after the registry is cleared, so destruction may finish
        // within that frame.
        Frames(1);
        for (auto& p : parts) EXPECT_FALSE(p);
    }
}

}  // namespace

namespace {

// A press that began during a run must stay dead even when the run has ended by the time of the
// release.
TEST_F(ControlsTest, LeverPressedDuringARunAndReleasedAfterItDoesNothing) {
    lever* l = Lever(lever::typelever::Y, lever::typeButton::Up);
    Swipe(*l, {0, 120});  // raises
    Seconds(2.9f);
    const qe::Vec2 p = ScreenOf(l->gameObject());
    input.InjectPointerDown(p);  // still running
    Seconds(0.3f);               // the run ends under the finger
    // An upward swipe would lower a raised Y lever, so the elevator would move if this gesture
    // counted.
    input.InjectPointerUp(p + qe::Vec2{0, -120});
    Frames(1);
    EXPECT_FALSE(l->touch);
    // Long enough for a complete run, so a run started by mistake would have brought the elevator
    // down.
    Seconds(3.2f);
    EXPECT_NEAR(ElevatorY(), 1.0f, 0.02f) << "stays up";
}

}  // namespace
