/*
 * Checks the collision matrix of the game's settings against a table of layer pairs, each side
 * being either a solid body or a sensor. No objects are spawned: the test has the physics system
 * reload its settings, turns layer names into indices and asks the matrix directly. A failed row
 * prints the pair and the rule that depends on it, so a change to the settings can be traced to
 * the liquid behaviour it would break.
 */
#include "liquids_fixture.hpp"
#include "platform/physics/physics_system.hpp"

namespace liquids {
namespace {

// Who touches whom, as the game's settings load: the rules need every "true"
// below, and every "false" keeps a pool of droplets cheap or an area's count right.
TEST_F(LiquidsTest, LayerMatrixPairsOnlyWhatTheLiquidRulesRead) {
    // Solid must stay 0 and Sensor 1: the failure message tests the side as a plain truth value.
    enum Side { Solid, Sensor };
    struct Case {
        const char* a;
        Side aSide;
        const char* b;
        Side bSide;
        bool touch;
        const char* why;
    };
    // Whether a side is a sensor matters as much as its layer. A water sensor meets a lava body,
    // but a water body does not meet a lava sensor, so a contact between the two liquids is seen
    // from the water's side alone. When a rule changes, look at both rows of such a pair.
    const Case cases[] = {
        {"Water", Solid, "Water", Solid, true, "water piles up"},
        {"Water", Sensor, "Water", Solid, false, "a water sensor never sees water"},
        {"Water", Sensor, "Water", Sensor, false, "no droplet sensor pairs with another"},
        {"Water", Sensor, "Lava", Solid, true, "water quenches lava"},
        {"Water", Solid, "Lava", Sensor, false, "lava does not react to water"},
        {"Water", Sensor, "Lava", Sensor, false, "no droplet sensor pairs with another"},
        {"Lava", Sensor, "Lava", Solid, false, "a lava sensor never sees lava"},
        {"Lava", Solid, "Lava", Solid, true, "lava piles up"},
        {"Lava", Sensor, "HotStone", Solid, true, "hot stone turns lava"},
        {"Lava", Sensor, "CooledStone", Solid, false, "cooled stone does not"},
        {"Lava", Sensor, "Character", Solid, true, "lava burns figures"},
        {"Lava", Solid, "Character", Sensor, true, "a figure's sensor sees lava"},
        {"Lava", Sensor, "Default", Sensor, false, "the treasure sees lava bodies only"},
        {"Lava", Solid, "Default", Sensor, true, "the treasure sees lava"},
        {"Water", Solid, "LiquidSensor", Sensor, true, "areas count water bodies"},
        {"Water", Sensor, "LiquidSensor", Sensor, false, "but not water sensors too"},
        {"Lava", Solid, "LiquidSensor", Sensor, true, "areas count lava bodies"},
        {"Lava", Sensor, "LiquidSensor", Sensor, false, "but not lava sensors too"},
        {"Character", Solid, "LiquidSensor", Sensor, false, "areas ignore figures"},
        {"HotStone", Solid, "LiquidSensor", Sensor, false, "stone has left the liquid"},
        {"DeepWater", Sensor, "Character", Solid, true, "deep water sees figures"},
        {"DeepWater", Sensor, "DeadFigure", Solid, true, "dead ones too"},
        {"DeepWater", Sensor, "Water", Solid, false, "never droplets"},
        {"HotStone", Solid, "Water", Solid, true, "stone holds water"},
        {"CooledStone", Solid, "Lava", Solid, true, "stone holds lava"},
        {"HotStone", Solid, "CooledStone", Solid, true, "stones pile up"},
        {"CooledStone", Solid, "Character", Sensor, true, "figures stand on stone"},
        {"CooledStone", Solid, "Ground", Solid, true, "stone rests on the ground"},
        {"HotStone", Sensor, "Lava", Solid, false, "a turned droplet's sensor is idle"},
        {"HotStone", Sensor, "Character", Solid, false, "a turned droplet's sensor is idle"},
        {"DeadFigure", Solid, "Ground", Solid, true, "a turned lava body rests on the ground"},
        {"DeadFigure", Solid, "Water", Solid, false, "and nothing else"},
        {"DeadFigure", Solid, "HotStone", Solid, false, "its stone child does the stone's work"},
        {"PulledPin", Solid, "Water", Solid, false, "a pulled pin slides out through water"},
        {"PulledPin", Sensor, "Water", Solid, false, "a retired sound sensor counts no more"},
    };
    qe::PhysicsSystem& physics = qe::PhysicsSystem::Get();
    // The fixture has put the game's settings in place by now; reloading makes the matrix come
    // from them and not from an earlier state.
    physics.ReloadSettings();
    const qe::CollisionMatrix& m = physics.matrix();
    for (const auto& c : cases) {
        const int a = m.LayerIndex(c.a), b = m.LayerIndex(c.b);
        // A name the matrix does not know must end the test here, or a row that expects no contact
        // could pass for the wrong reason.
        ASSERT_GE(a, 0) << c.a;
        ASSERT_GE(b, 0) << c.b;
        // The row for water quenching lava asks for (Water, true, Lava, false) and expects true.
        EXPECT_EQ(m.Collides(a, c.aSide == Sensor, b, c.bSide == Sensor), c.touch)
            << c.a << (c.aSide ? " sensor" : " body") << " / " << c.b << (c.bSide ? " sensor" : " body")
            << ": " << c.why;
    }
}

}  // namespace
}  // namespace liquids
