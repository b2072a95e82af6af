/*
 * Checks which layers may touch, both in a running scene and on a bare CollisionMatrix. The scene
 * tests feed a small layer table in through the fixture's settings hook, let shapes overlap, set
 * or switch layers and read the outcome from Recorder counts. The matrix tests step no world: they
 * load JSON or the built-in defaults and ask Collides directly, giving a layer and a trigger flag
 * for each side. The flags matter because a trigger list narrows a layer's sensors and leaves its
 * solid shapes alone.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/collision_matrix.hpp"

namespace qe::test {
namespace {

// These must equal the numbers under layerNames in LayerTest's JSON; SetLayer takes the number,
// the lists use the names.
constexpr int kBall = 3, kGhost = 5, kReactor = 6, kDroplet = 7;

class LayerTest : public PhysicsTest {
protected:
    // An empty list means the layer collides with nothing, while a layer with no list stays open
    // to the others. Droplet is limited for its triggers only, so droplet bodies still push each
    // other.
    nlohmann::json PhysicsSettings() const override {
        return nlohmann::json::parse(R"({
          "layerNames": {"Ball": 3, "Ghost": 5, "Reactor": 6, "Droplet": 7},
          "collidesOnlyWith": {"Ghost": []},
          "triggersOnlyWith": {"Droplet": ["Reactor"]}
        })");
    }
};

// The two flags say whether the ball should be in contact with the zone on each layer; the
// expected enter, stay and exit counts are worked out from them.
struct LayerCase {
    const char* name;
    int from, to;
    bool touchingBefore, touchingAfter;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerChange : public LayerTest, public ::testing::WithParamInterface<LayerCase> {};

// A ball floats inside a static trigger; switching its layer at runtime must
// start or stop the contact in the next step, as the matrix says.
TEST_P(LayerChange, FollowsTheMatrixAtOnce) {
    const LayerCase& c = GetParam();
    GameObject* zone = Box("zone", {0, 0}, {4, 4}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, 0);
    // Set before the first step, so the first contact is already decided by the starting layer.
    ball->SetLayer(c.from);
    PhysicsSteps(3);
    EXPECT_EQ(zoneRec->triggerEnter, c.touchingBefore ? 1 : 0);

    ball->SetLayer(c.to);
    PhysicsSteps(1);
    // BallToGhost expects one enter and one exit, GhostToBall one enter and no exit. BallToDefault
    // touches on both layers, so it expects the single old enter and no exit: a layer change must
    // not restart a contact that goes on.
    const bool started = !c.touchingBefore && c.touchingAfter;
    const bool ended = c.touchingBefore && !c.touchingAfter;
    EXPECT_EQ(zoneRec->triggerEnter, (c.touchingBefore ? 1 : 0) + (started ? 1 : 0));
    EXPECT_EQ(zoneRec->triggerExit, ended ? 1 : 0);
    // Read after the step that applied the change, so the difference covers just the two steps
    // that follow, whatever that step itself reported.
    const int stays = zoneRec->triggerStay;
    PhysicsSteps(2);
    EXPECT_EQ(zoneRec->triggerStay - stays, c.touchingAfter ? 2 : 0);
}

// Layer 14 has no name in this table and no list, so it must act like the default layer.
INSTANTIATE_TEST_SUITE_P(Cases, LayerChange,
                         ::testing::Values(LayerCase{"BallToGhost", kBall, kGhost, true, false},
                                           LayerCase{"GhostToBall", kGhost, kBall, false, true},
                                           LayerCase{"BallToDefault", kBall, 0, true, true},
                                           LayerCase{"DefaultToPulledPinUnnamed", 0, 14, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, SolidBallFallsThroughOnceItsLayerTouchesNothing) {
    // The ground's top is at 0.5 and the radius is 0.5, so a centre at 1 starts the ball exactly
    // at rest.
    Box("ground", {0, 0}, {10, 1});
    GameObject* ball = Ball("ball", {0, 1}, 0.5f);
    auto* rec = ball->AddComponent<Recorder>();
    PhysicsSteps(10);
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
    ball->SetLayer(kGhost);
    PhysicsSteps(30);
    EXPECT_EQ(rec->collisionExit, 1);
    EXPECT_LT(ball->transform().position().y, -0.5f);  // fell about 1.8 units in 0.6 s
}

// A droplet's sensor pairs with reactors only, while its body still rests on
// other droplets: no droplet sensor ever pairs with a droplet.
TEST_F(LayerTest, DropletSensorsPairOnlyWithReactors) {
    GameObject* reactor = Box("reactor", {0, 0}, {1, 1}, true);
    reactor->SetLayer(kReactor);
    auto* reactorRec = reactor->AddComponent<Recorder>();
    std::vector<Recorder*> recs;
    for (int i = 0; i < 3; ++i) {
        // Spacing 0.15 is less than two body radii (0.2), so neighbours touch, while the outer
        // two, 0.3 apart, do not. The sensors of radius 0.2 reach neighbouring bodies too, so a
        // wrongly allowed sensor pair would raise the trigger counts below.
        GameObject* d = Ball("drop" + std::to_string(i), {0.15f * float(i), 0}, 0.1f, 0);
        d->SetLayer(kDroplet);
        auto* sensor = d->AddComponent<CircleCollider2D>();
        sensor->radius = 0.2f;
        sensor->isTrigger = true;
        recs.push_back(d->AddComponent<Recorder>());
    }
    PhysicsSteps(2);
    // Each droplet's sensor and body overlap the reactor: two pairs each.
    EXPECT_EQ(reactorRec->triggerEnter, 6);
    for (Recorder* r : recs) {
        EXPECT_EQ(r->triggerEnter, 2);  // own sensor and own body in the reactor
        EXPECT_GE(r->collisionEnter, 1);  // neighbouring droplet bodies touch
    }
    size_t pairs = PhysicsSystem::Get().contactPairCount();
    // 6 reactor pairs + solid pairs between the three bodies (at most 3).
    EXPECT_LE(pairs, 9u);
}

// Pins must touch no layer at all, asked from either side and also against a trigger. Dead figures
// may touch only the default layer and the ground.
TEST(CollisionMatrix, DefaultsKeepPinsDeadFiguresAndStonesApart) {
    CollisionMatrix m = CollisionMatrix::Defaults();
    const int pin = m.LayerIndex("PulledPin"), dead = m.LayerIndex("DeadFigure");
    const int cooled = m.LayerIndex("CooledStone"), hot = m.LayerIndex("HotStone");
    const int ground = m.LayerIndex("Ground"), character = m.LayerIndex("Character");
    EXPECT_EQ(pin, 14);
    EXPECT_EQ(dead, 16);
    EXPECT_EQ(cooled, 19);
    EXPECT_EQ(hot, 20);
    for (int l = 0; l < 32; ++l) {
        EXPECT_FALSE(m.Collides(pin, false, l, false)) << l;
        EXPECT_FALSE(m.Collides(l, true, pin, false)) << l;
        EXPECT_EQ(m.Collides(dead, false, l, false), l == 0 || l == ground) << l;
    }
    for (int stone : {cooled, hot}) {
        EXPECT_TRUE(m.Collides(stone, false, character, false));
        EXPECT_TRUE(m.Collides(stone, false, ground, false));
        EXPECT_TRUE(m.Collides(stone, false, 0, false));
        // Layer 3 stands for the layers a stone must pass through; it is none of the three allowed
        // above.
        EXPECT_FALSE(m.Collides(stone, false, 3, false));
    }
    EXPECT_TRUE(m.Collides(0, false, 31, false));
    EXPECT_TRUE(m.Collides(0, true, 0, true));
}

// A list entry may be a layer name, a number or a number written as a string, and all three forms
// appear here.
TEST(CollisionMatrix, ReadsNamesListsAndIgnoredPairs) {
    SetLogEcho(false);
    ClearLog();
    CollisionMatrix m;
    m.Load(nlohmann::json::parse(R"({
      "layerNames": {"Hero": 9, "Lava": 4, "Bad": 40},
      "collidesOnlyWith": {"Lava": ["Hero", "0"], "Nope": []},
      "triggersOnlyWith": {"Hero": [4]},
      "ignore": [["Hero", 12], ["Hero"]]
    })"));
    SetLogEcho(true);
    EXPECT_EQ(m.LayerIndex("Hero"), 9);
    EXPECT_EQ(m.LayerName(4), "Lava");
    EXPECT_TRUE(m.Collides(4, false, 9, false));
    EXPECT_TRUE(m.Collides(4, false, 0, false));
    EXPECT_FALSE(m.Collides(4, false, 5, false));
    EXPECT_FALSE(m.Collides(9, false, 12, false));
    // The ignored pair was given as Hero, 12. Asking in the other order and with a trigger shows
    // that it holds both ways and for sensors as well.
    EXPECT_FALSE(m.Collides(12, true, 9, false));
    EXPECT_TRUE(m.Collides(9, false, 13, false));
    // A hero's triggers pair with lava only; its solid shapes keep their mask.
    EXPECT_TRUE(m.Collides(9, true, 4, false));
    EXPECT_FALSE(m.Collides(9, true, 13, false));
    // The trigger list binds Hero's own triggers, not its solid shapes meeting a trigger on
    // another layer.
    EXPECT_TRUE(m.Collides(9, false, 13, true));
    // Bad entries are reported, not fatal: layer 40, unknown "Nope", the short pair.
    int errors = 0;
    // Turning the echo off does not stop lines from being recorded, and ClearLog ran before Load,
    // so the sum counts this load's errors alone.
    for (auto& l : LogLines()) errors += l.error;
    EXPECT_EQ(errors, 3);
}

// Two kinds of damage end differently. A bad key inside an object is dropped and leaves its rule
// unset, so layer 14 touches layer 0; a section that is not an object brings in the defaults,
// where it does not. The second Load also shows that loading replaces the earlier state.
TEST(CollisionMatrix, MalformedSectionFallsBackToDefaults) {
    SetLogEcho(false);
    CollisionMatrix m;
    m.Load(nlohmann::json::parse(R"({"collidesOnlyWith": 3, "ignore": {"a": 1}})"));
    SetLogEcho(true);
    // Both keys are broken: everything collides, and nothing crashed.
    EXPECT_TRUE(m.Collides(14, false, 0, false));
    m.Load(nlohmann::json::array());
    EXPECT_FALSE(m.Collides(14, false, 0, false));  // defaults
}

TEST(CollisionMatrix, ShippedSettingsMatchTheDefaults) {
    Settings::SetForTest(nlohmann::json::object());
    SetAssetRoot(QUILLO_ASSETS_DIR);
    ASSERT_TRUE(Settings::Load());
    CollisionMatrix shipped;
    shipped.Load(Settings::Section("physics"));
    CollisionMatrix defaults = CollisionMatrix::Defaults();
    // Both orders of each layer pair are compared, with the first side solid and as a trigger. A
    // change to the defaults therefore has to be made in the shipped settings too, and the other
    // way round.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            for (bool t : {false, true}) EXPECT_EQ(shipped.Collides(a, t, b, false), defaults.Collides(a, t, b, false));
    Settings::SetForTest(nlohmann::json::object());
}

}  // namespace
}  // namespace qe::test
