/*
 * Runs a whole scene of water falling on lava for five seconds and then takes stock of what each
 * droplet has become. Lava is sorted into quenched, stone and still liquid, water into stone and
 * liquid, and the totals are checked against each other as well as against fixed limits.
 * Positions, speeds and the log show whether the scene also stayed in bounds, came to rest and ran
 * without errors.
 */
#include <fstream>

#include "elements/lava_manager.hpp"
#include "elements/water_manager.hpp"
#include "liquids_fixture.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/physics/rigidbody2d.hpp"

using quillo::LavaManager;
using quillo::WaterManager;

namespace liquids {
namespace {

// The look-test scene under real gravity: water falls through a funnel onto
// a lava pool, next to a treasure on a ledge.
TEST_F(LiquidsTest, WaterPouredOnLavaCrustsItOverAndSettlesOnTop) {
    qe::SetLogEcho(false);
    // Emptied before the scene is built, so the errors counted at the end include those from
    // loading it.
    qe::ClearLog();
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/elements_liquids/water_meets_lava.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<qe::GameObject*> roots;
    ASSERT_TRUE(qe::Resources::Build(doc, "water_meets_lava.json", nullptr, roots))
        << qe::Resources::LastError();
    // The fixture's settings have gravity at zero, and without this nothing would fall.
    qe::PhysicsSystem::Get().SetGravity({0, -9.81f});
    Seconds(5.0);
    qe::SetLogEcho(true);

    int quenched = 0, lavaStones = 0, lavaLeft = 0, waterStones = 0, water = 0;
    float fastest = 0;
    // Passing true brings in inactive objects too; quenched lava is inactive and would otherwise
    // be missed.
    for (auto* lm : qe::FindObjectsOfType<LavaManager>(true)) {
        qe::GameObject& go = lm->gameObject();
        // Asked before the tags, so a switched-off droplet counts as quenched whatever its tag
        // says.
        if (!go.activeSelf())
            ++quenched;
        else if (go.tag == "Tag_Stone")
            ++lavaStones;
        else if (go.tag == "Trap_Lava")
            ++lavaLeft;
    }
    for (auto* wm : qe::FindObjectsOfType<WaterManager>(true)) {
        qe::GameObject& go = wm->gameObject();
        ASSERT_TRUE(go.activeSelf()) << "no water ran out of the liquid area";
        qe::Vec3 p = go.transform().position();
        EXPECT_GT(p.y, -2.45f) << "nothing sinks through the floor";
        EXPECT_LT(std::abs(p.x), 2.12f) << "nothing slips through the walls";
        if (go.tag == "Tag_Stone")
            ++waterStones;
        else if (go.tag == "Water")
            ++water;
        // Covers water that turned to stone as well as liquid water, but not the lava.
        fastest = std::max(fastest, go.GetComponent<qe::Rigidbody2D>()->velocity.Length());
    }
    EXPECT_GT(quenched, 0);
    EXPECT_EQ(waterStones, quenched) << "every quench makes one stone of water and takes one lava droplet";
    EXPECT_EQ(lavaLeft, 0) << "the whole pool is connected, so the crust spreads through all of it";
    EXPECT_GT(lavaStones, 40);
    EXPECT_GT(water, 40) << "most water stays liquid on top of the crust";
    EXPECT_LT(fastest, 0.5f) << "the pool has come to rest: no bouncing, no jitter";
    qe::GameObject* chest = qe::GameObject::Find("Treasure");
    ASSERT_NE(chest, nullptr) << "the treasure on its ledge was never reached by lava";
    int errors = 0;
    for (auto& l : qe::LogLines()) errors += l.error;
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace liquids
