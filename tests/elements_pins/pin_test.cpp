/*
 * Presses pins through the input system and watches where they go. A pull-out pin slides off along
 * its own axis, stops supporting things at once and is destroyed three seconds later; a push pin
 * travels between two markers and ignores presses on the way. The fixture supplies the camera, the
 * physics picker, the level and the registry that takes over the markers. Most checks depend on
 * frame counts, at 60 frames to the second.
 */
#include "elements/pin.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/physics_world_picker.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/time.hpp"
#include "play/parent_in_game.hpp"

using namespace quillo;

namespace {

// A level under a camera, with the registry and real pointer routing through
// physics, and the project's collision settings.
class PinTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        // Only the physics block is taken over, so other project settings have no say in these
        // tests.
        qe::Settings::SetForTest(nlohmann::json{{"physics", settings["physics"]}});
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        // Press converts an object's place to a screen point and the picker finds the object again
        // from it, so screen size, camera and picker must be in place before the first press.
        qe::Screen::SetSize(540, 960);
        qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
        input.SetWorldPicker(&picker);
        registry = qe::GameObject::Create("InGame")->AddComponent<ParentInGame>();
        level = qe::GameObject::Create("Level");
    }
    void TearDown() override {
        qe::World::Get().Reset();
        // The settings are global, so an empty object is put back for the tests that follow.
        qe::Settings::SetForTest(nlohmann::json::object());
    }

    pin* Spawn(const char* prefab, qe::Vec2 at, float rotation = 0) {
        // The pin is created under the level, so destroying the level takes the pin with it.
        qe::GameObject* go = qe::Resources::Instantiate(prefab, &level->transform());
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        go->transform().SetLocalPosition({at.x, at.y, 0});
        go->transform().SetLocalRotation(rotation);
        Frames(3);  // a kinematic body reaches a pose set by code at the next physics step
        return go->GetComponent<pin>();
    }
    // A press through the pointer router; returns what received it.
    qe::GameObject* Press(qe::GameObject& go) {
        const qe::Vec2 p = qe::InputSystem::ScreenPointOf(go);
        input.InjectPointerDown(p);
        // Read between down and up, while the press is still held.
        qe::GameObject* got = input.pressedObject();
        input.InjectPointerUp(p);
        return got;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    // Rounds to the nearest whole frame: 0.15 s gives 9 frames and 1.05 s gives 63.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    qe::InputSystem input;
    qe::PhysicsWorldPicker picker;
    ParentInGame* registry = nullptr;
    qe::GameObject* level = nullptr;
};

TEST_F(PinTest, PulledPinSlidesAlongItsOwnAxisIgnoresASecondPressAndGoesThreeSecondsAfterTheFirst) {
    struct Case {
        float rotation;
        qe::Vec2 way;
    };
    for (Case c : {Case{0, {1, 0}}, Case{90, {0, 1}}}) {
        SCOPED_TRACE(c.rotation);
        pin* p = Spawn("Pin", {0, 0}, c.rotation);
        ASSERT_NE(p, nullptr);
        // This reference turns false once the object is destroyed. The raw pointer p must not be
        // used after that.
        qe::Ref<qe::GameObject> obj(&p->gameObject());
        EXPECT_EQ(Press(*obj), obj.Get());
        EXPECT_TRUE(p->setMove);
        EXPECT_EQ(obj->layer(), pin::kPulledPinLayer);

        Seconds(0.1f);
        EXPECT_EQ(Press(*obj), obj.Get()) << "the second press reaches the pin";
        Seconds(0.9f);
        const qe::Vec3 at = obj->transform().position();
        // One second after the first press the pin has gone 10 units. A frame is worth about 0.17
        // units at that speed, so the 0.3 tolerance allows a frame or so of delay.
        EXPECT_NEAR(at.x, c.way.x * 10, 0.3f);
        EXPECT_NEAR(at.y, c.way.y * 10, 0.3f);

        Seconds(1.9f);  // 2.9 s after the first press
        ASSERT_TRUE(obj) << "the second press did not restart or shorten its life";
        // This makes 3.05 s since the first press. A life restarted by the second press, 0.1 s
        // later, would last until 3.1 s, and the pin would still be here.
        Seconds(0.15f);
        EXPECT_FALSE(obj) << "gone 3 s after the first press";
    }
}

TEST_F(PinTest, PulledPinStopsHoldingUpWhatRestsOnIt) {
    pin* p = Spawn("Pin", {0, 0});
    qe::GameObject* ball = qe::GameObject::Create("Stone");
    ball->transform().SetPosition({0, 0.6f, 0});
    auto* rb = ball->AddComponent<qe::Rigidbody2D>();
    ball->AddComponent<qe::CircleCollider2D>()->radius = 0.2f;
    Seconds(1.0f);
    const float resting = ball->transform().position().y;
    // The sum is the height of the pin's upper side, 0.17, plus the ball's radius, 0.2.
    EXPECT_NEAR(resting, 0.17f + 0.2f, 0.05f) << "held up by the pin";

    Press(p->gameObject());
    // Long before the pin has slid from under it, the stone falls.
    Seconds(0.1f);
    EXPECT_LT(rb->velocity.y, -0.5f);
    EXPECT_LT(ball->transform().position().y, resting - 0.02f);
    const qe::Vec3 pinAt = p->transform().position();
    // At 10 units a second the pin has moved about 1 unit in this 0.1 s, so the fall must come
    // from the lost support and not from the pin having left.
    EXPECT_LT(pinAt.x, 1.2f) << "the pin is still under the stone";
}

TEST_F(PinTest, PushPinMovesBetweenItsMarkersAndIgnoresPressesWhileMoving) {
    pin* p = Spawn("PinPush", {0, 1});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->setFree);
    // Held as references so that their destruction can be seen at the end, after the pin itself is
    // gone.
    qe::Ref<qe::GameObject> start(p->PointStart.Get()), end(p->PointEnd.Get());
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->transform().parent(), &registry->transform()) << "handed to the level's registry";
    EXPECT_EQ(end->transform().parent(), &registry->transform());
    const qe::Vec3 endAt = end->transform().position();

    Press(p->gameObject());
    // setTouch is false for as long as the pin travels and true again on arrival; setClose tells
    // the direction, false towards the end marker and true on the way back.
    EXPECT_FALSE(p->setClose);
    EXPECT_FALSE(p->setTouch);
    Seconds(1.0f);
    Press(p->gameObject());  // mid-move: ignored
    EXPECT_FALSE(p->setClose);
    EXPECT_FALSE(p->setTouch);
    EXPECT_EQ(end->transform().position().x, endAt.x) << "the markers stay put while the pin moves";
    // Brings the time since the press to 2.05 s, by which the pin must have arrived. A mid-move
    // press that had been accepted would have flipped setClose or left the pin elsewhere.
    Seconds(1.05f);
    EXPECT_TRUE(p->setTouch);
    EXPECT_NEAR(p->transform().position().x, endAt.x, 1e-3f);
    EXPECT_NEAR(p->transform().position().y, endAt.y, 1e-3f);

    Press(p->gameObject());  // right after arriving: back again
    EXPECT_TRUE(p->setClose);
    Seconds(2.05f);
    EXPECT_TRUE(p->setTouch);
    EXPECT_NEAR(p->transform().position().x, start->transform().position().x, 1e-3f);

    // The level goes: the pin with it, the markers with the registry.
    qe::Destroy(level);
    Frames(1);
    ASSERT_TRUE(start && end) << "no longer the pin's children";
    // The markers hang from the registry, so destroying the level spares them and clearing the
    // registry is what removes them.
    registry->Clear();
    Frames(1);
    EXPECT_FALSE(start);
    EXPECT_FALSE(end);
}

TEST_F(PinTest, PushPinWithoutMarkersIsReportedAndStaysPut) {
    // A missing marker is logged as expected here, so the echo is silenced until the presses are
    // done.
    qe::SetLogEcho(false);
    qe::GameObject* go = qe::GameObject::Create("Bolt", &level->transform());
    // A kinematic body is not pulled by gravity, so any change of position would come from the
    // pin's own code.
    go->AddComponent<qe::Rigidbody2D>()->bodyType = qe::RigidbodyType2D::Kinematic;
    go->AddComponent<qe::CircleCollider2D>();
    auto* p = go->AddComponent<pin>();
    p->type = pin::typePin::Pun;
    p->Press();  // before its first frame: not mistaken for a pull-out pin
    EXPECT_FALSE(p->setMove);
    Frames(1);
    Press(*go);
    Seconds(0.5f);
    qe::SetLogEcho(true);
    EXPECT_FALSE(p->setMove);
    EXPECT_TRUE(p->setTouch) << "still accepts presses";
    EXPECT_EQ(go->transform().position().x, 0.0f);
    // The layer is still the default and not kPulledPinLayer, so the bolt was not treated as
    // pulled.
    EXPECT_EQ(go->layer(), 0);
}

}  // namespace
