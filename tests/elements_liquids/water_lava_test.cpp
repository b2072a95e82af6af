/*
 * Drives water and lava droplets into contact and checks what each becomes. The first lava a water
 * droplet touches vanishes and the water turns to hot stone; that stone turns further lava it
 * touches, and each stone cools half a second after it turned. The tests place droplets at
 * distances just inside or outside the sensor's reach, advance by physics steps or seconds, and
 * read tags, layers, child objects and the managers' flags. Timings are checked on both sides of
 * the cooling moment.
 */
#include <vector>

#include "elements/lava_manager.hpp"
#include "elements/water_manager.hpp"
#include "liquids_fixture.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "progress/keysave.hpp"

using quillo::LavaManager;
using quillo::WaterManager;

namespace liquids {
namespace {

// The water sensor (0.1) reaches a lava body (0.08) below this centre distance.
constexpr float kReach = 0.18f;
// Lies 0.01 inside kReach, so droplets placed this far apart overlap from their first step.
constexpr float kTouching = 0.17f;

class WaterLavaTest : public LiquidsTest {
protected:
    static bool IsHotStone(qe::GameObject* go, int rootLayer) {
        return go->tag == "StoneHot" && go->layer() == rootLayer;
    }
    // The root and its Stone child are checked against separate layers because they can differ:
    // turned water has 20 and 20 while hot, then 19 and 19, whereas turned lava keeps its root on
    // 16 while the child goes from 20 to 19.
    static void ExpectStone(qe::GameObject* drop, const char* tag, int rootLayer, int stoneLayer,
                            const char* what) {
        qe::GameObject* stone = Child(drop, "Stone");
        EXPECT_EQ(drop->tag, tag) << what;
        EXPECT_EQ(drop->layer(), rootLayer) << what;
        EXPECT_TRUE(stone->activeSelf()) << what;
        EXPECT_EQ(stone->tag, tag) << what;
        EXPECT_EQ(stone->layer(), stoneLayer) << what;
    }
};

TEST_F(WaterLavaTest, WaterTurnsLavaAtTheFirstStepOfContact) {
    struct Case {
        const char* what;
        float lavaX, lavaSpeed;
    };
    const Case cases[] = {
        {"already touching", kTouching, 0},
        {"on top of each other", 0.02f, 0},
        {"lava flowing in", 0.6f, -1.5f},
        {"lava creeping in", 0.3f, -0.4f},
    };
    for (const auto& c : cases) {
        qe::World::Get().Reset();
        // The reset empties the world, the old StepCounter included, so the fixture's pointer is
        // renewed for each case.
        counter = qe::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
        qe::GameObject* water = Spawn("WaterDroplet", {0, 0});
        qe::GameObject* lava = Spawn("LavaDroplet", {c.lavaX, 0});
        lava->GetComponent<qe::Rigidbody2D>()->velocity = {c.lavaSpeed, 0};
        auto* wm = water->GetComponent<WaterManager>();
        bool turned = false;
        for (int step = 0; step < 40 && !turned; ++step) {
            // Measured before the step, since the expectation rests on how far apart the droplets
            // were when the step began. At 0.17 the very first step must turn the water; at 0.3 it
            // must not.
            const float d = Distance(water, lava);
            PhysicsSteps(1);
            turned = !wm->Alive;
            // From 0.176 to 0.184 either result is accepted. The touching case at 0.17 lies
            // outside this band and is still checked.
            if (std::abs(d - kReach) < 0.004f) continue;  // too close to call
            EXPECT_EQ(turned, d < kReach) << c.what << ": step " << step << " began " << d << " apart";
        }
        ASSERT_TRUE(turned) << c.what;
        EXPECT_FALSE(lava->activeSelf()) << c.what << ": the lava droplet vanishes";
        EXPECT_TRUE(wm->setStone) << c.what;
        EXPECT_FALSE(wm->setVaporize) << c.what;
        EXPECT_FALSE(Child(water, "Water")->activeSelf()) << c.what;
        ExpectStone(water, "StoneHot", 20, 20, c.what);
        // The two waits bracket the cooling: still hot 0.46 s after the turn, cooled by 0.52 s.
        Seconds(0.46);
        ExpectStone(water, "StoneHot", 20, 20, c.what);
        Seconds(0.06);
        ExpectStone(water, "Tag_Stone", 19, 19, c.what);
        EXPECT_TRUE(water->activeSelf()) << c.what << ": the stone stays in the level";
    }
}

TEST_F(WaterLavaTest, OneWaterDropletQuenchesOneLavaDropletAndTheOthersItTouchesTurnToStone) {
    // All three lava droplets touch the water from the start, but not each other: the closest pair
    // is about 0.24 apart.
    qe::GameObject* water = Spawn("WaterDroplet", {0, 0});
    std::vector<qe::GameObject*> lava = {Spawn("LavaDroplet", {-kTouching, 0}),
                                         Spawn("LavaDroplet", {kTouching, 0}),
                                         Spawn("LavaDroplet", {0, kTouching})};
    // The second step leaves room for the stone made in the first to turn the remaining lava.
    PhysicsSteps(2);
    int quenched = 0, stones = 0;
    for (auto* l : lava) {
        // A quenched droplet is recognised by being inactive. Those still active must have turned
        // to stone, with their fire out.
        if (!l->activeSelf()) {
            ++quenched;
            continue;
        }
        EXPECT_FALSE(l->GetComponent<LavaManager>()->Alive);
        EXPECT_FALSE(Child(l, "Fire")->activeSelf());
        ExpectStone(l, "StoneHot", 16, 20, "turned lava");
        ++stones;
    }
    EXPECT_EQ(quenched, 1) << "the water droplet works once; later contacts see it not alive";
    EXPECT_EQ(stones, 2) << "the fresh stone turns the rest";
    EXPECT_TRUE(water->activeSelf());
}

// Lava arriving in a row at a fresh stone: each fresh stone turns its
// neighbour, each turned droplet cools 0.5 s after it turned.
TEST_F(WaterLavaTest, HotStoneSpreadsThroughTouchingLavaAndCools) {
    constexpr int kRow = 6;
    Spawn("WaterDroplet", {0, 0});
    // This droplet is used up in making the hot stone at the origin, which then meets the row from
    // its left end.
    Spawn("LavaDroplet", {-kTouching, 0});
    PhysicsSteps(1);
    const double start = qe::Time::time();
    std::vector<qe::GameObject*> lava;
    // The centres lie at 0.17, 0.34 and so on up to 1.02. Next neighbours touch, but the one after
    // is 0.34 away and out of reach, so the change can pass only from droplet to droplet.
    for (int i = 1; i <= kRow; ++i) lava.push_back(Spawn("LavaDroplet", {kTouching * float(i), 0}));
    // A droplet out of reach of the row stays lava.
    qe::GameObject* apart = Spawn("LavaDroplet", {kTouching * float(kRow) + 0.4f, 0});

    // A value of -1 means not turned yet. The time is stored at the first step that finds the
    // droplet not alive and is not overwritten, so later ages count from that step.
    std::vector<double> turnedAt(kRow, -1);
    // The last droplet has to turn within 0.5 s and cools about 0.5 s later, so 1.5 s also leaves
    // time to see it cooled.
    while (qe::Time::time() - start < 1.5) {
        PhysicsSteps(1);
        const double now = qe::Time::time();
        for (int i = 0; i < kRow; ++i) {
            auto* lm = lava[size_t(i)]->GetComponent<LavaManager>();
            if (!lm->Alive && turnedAt[size_t(i)] < 0) turnedAt[size_t(i)] = now;
            if (turnedAt[size_t(i)] < 0) continue;
            const double age = now - turnedAt[size_t(i)];
            // Ages between 0.48 and 0.52 s are left unchecked, because the change from hot to
            // cooled falls there and the turning time is known only to the nearest step.
            if (age < 0.48) ExpectStone(lava[size_t(i)], "StoneHot", 16, 20, "hot");
            if (age > 0.52) ExpectStone(lava[size_t(i)], "Tag_Stone", 16, 19, "cooled");
        }
    }
    for (int i = 0; i < kRow; ++i) {
        ASSERT_GE(turnedAt[size_t(i)], 0) << "droplet " << i;
        EXPECT_TRUE(lava[size_t(i)]->activeSelf()) << "turned lava stays as stone";
        EXPECT_LT(turnedAt[size_t(i)] - start, 0.5) << "droplet " << i << " turns while its neighbour is hot";
        if (i > 0) {
            // Strictly later, so two neighbours turning in the same step would fail.
            EXPECT_GT(turnedAt[size_t(i)], turnedAt[size_t(i - 1)]) << "the turning travels along the row";
        }
    }
    EXPECT_TRUE(apart->GetComponent<LavaManager>()->Alive);
    EXPECT_EQ(apart->tag, "Trap_Lava");
}

// Fresh stones are drawn glowing and cool to their own colours.
TEST_F(WaterLavaTest, FreshStonesGlowThenCoolToTheirOwnColours) {
    qe::GameObject* water = Spawn("WaterDroplet", {0, 0});
    std::vector<qe::ShapeRenderer*> shapes{Child(water, "Stone")->GetComponent<qe::ShapeRenderer>()};
    // The colours are saved before contact, as the glow changes outlineColor itself. Both vectors
    // share their index: 0 is the water's stone, 1 the lava's.
    std::vector<qe::Color> own{shapes[0]->outlineColor};
    Spawn("LavaDroplet", {-kTouching, 0});
    PhysicsSteps(1);  // the water quenches that one; the next meets the hot stone
    qe::GameObject* lava = Spawn("LavaDroplet", {kTouching, 0});
    shapes.push_back(Child(lava, "Stone")->GetComponent<qe::ShapeRenderer>());
    own.push_back(shapes[1]->outlineColor);
    // Both stones are less than 0.5 s old here and so still hot.
    Seconds(0.3);
    ASSERT_FALSE(lava->GetComponent<LavaManager>()->Alive) << "the hot stone turned its neighbour";
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_GT(shapes[i]->outlineColor.r, own[i].r + 0.2f) << i;
    // By now both are close to two seconds old, and the outline must equal the saved colour
    // exactly, not just come near it.
    Seconds(1.6);
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i]->outlineColor, own[i]) << i;
}

TEST_F(WaterLavaTest, OnlyHotStoneTurnsLava) {
    struct Case {
        const char* what;
        // Counted from the step that made the stone. With cooling at 0.5 s, arrivals at 0.2 and
        // 0.44 meet it hot, those at 0.6 and 2.0 meet it cold.
        double lavaArrivesAfter;
        bool turns;
    };
    const Case cases[] = {
        {"while the stone is hot", 0.2, true},
        {"just before it cools", 0.44, true},
        {"once it has cooled", 0.6, false},
        {"long after", 2.0, false},
    };
    for (const auto& c : cases) {
        qe::World::Get().Reset();
        counter = qe::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
        Spawn("WaterDroplet", {0, 0});
        Spawn("LavaDroplet", {kTouching, 0});
        PhysicsSteps(1);
        Seconds(c.lavaArrivesAfter);
        qe::GameObject* late = Spawn("LavaDroplet", {-kTouching, 0});
        // Long enough for a droplet that turned to cool as well, which is why the expected tag
        // below is Tag_Stone and not StoneHot.
        Seconds(1.0);
        auto* lm = late->GetComponent<LavaManager>();
        EXPECT_EQ(!lm->Alive, c.turns) << c.what;
        EXPECT_EQ(late->tag, c.turns ? "Tag_Stone" : "Trap_Lava") << c.what;
        EXPECT_EQ(Child(late, "Fire")->activeSelf(), !c.turns) << c.what;
    }
}

TEST_F(WaterLavaTest, DisabledLavaNeverTurns) {
    Spawn("WaterDroplet", {0, 0});
    Spawn("LavaDroplet", {kTouching, 0});
    qe::GameObject* lava = Spawn("LavaDroplet", {-kTouching, 0});
    auto* lm = lava->GetComponent<LavaManager>();
    // Disabling clears Alive, and enabling the component again must not make the droplet able to
    // turn, although it lies within reach of the hot stone.
    lm->SetEnabled(false);
    EXPECT_FALSE(lm->Alive);
    lm->SetEnabled(true);
    Seconds(0.3);
    EXPECT_EQ(lava->tag, "Trap_Lava");
    EXPECT_TRUE(Child(lava, "Fire")->activeSelf());
}

}  // namespace
}  // namespace liquids
