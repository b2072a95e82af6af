#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/liquid_droplet.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/time.hpp"

namespace {

// The fastest a level can make a droplet: a fall through the whole screen
// (10 units at 9.81 m/s^2) is 14 m/s; a margin on top.
constexpr float kFastest = 16.0f;

// Droplets are swept against other shapes only in steps that need it; they must never pass
// through the thinnest things in a level, the game's pins and push gates, at
// the fastest a level can throw them at one.
class DropletTunnelling : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        qe::SetLogEcho(false);
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        qe::Settings::SetForTest(nlohmann::json::parse(in));
        qe::World::Get().Reset();
        qe::Time::Reset();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::SetLogEcho(true);
    }
    // Builds the scene and gives every droplet its starting velocity.
    std::vector<qe::Rigidbody2D*> Build(const nlohmann::json& objects, qe::Vec2 velocity) {
        std::vector<qe::GameObject*> roots;
        EXPECT_TRUE(qe::Resources::Build({{"objects", objects}}, "tunnelling", nullptr, roots));
        std::vector<qe::Rigidbody2D*> drops;
        for (qe::Rigidbody2D* rb : qe::FindObjectsOfType<qe::Rigidbody2D>())
            if (rb->gameObject().GetComponentInChildren<qe::LiquidDroplet>()) drops.push_back(rb);
        for (qe::Rigidbody2D* rb : drops) rb->SetVelocity(velocity);
        return drops;
    }
};

TEST_P(DropletTunnelling, NoDropletFallsThroughAPin) {
    // A pin across the middle; droplets rain onto it from heights that put
    // their arrival at every part of a step.
    nlohmann::json objs = nlohmann::json::array({{{"prefab", "Pin"}, {"position", {0, 0}}}});
    for (int i = 0; i < 48; ++i)
        objs.push_back({{"prefab", GetParam()}, {"position", {-1.1 + 0.045 * i, 0.6 + 0.0137 * i}}});
    std::vector<qe::Rigidbody2D*> drops = Build(objs, {0, -kFastest});
    ASSERT_EQ(drops.size(), 48u);
    // Every step: none is below the pin's middle anywhere along it (away
    // from its ends, where water may run off and fall past).
    for (int frame = 0; frame < 20; ++frame) {
        qe::World::Get().Step(0.02f);
        for (qe::Rigidbody2D* rb : drops) {
            const qe::Vec3 p = rb->transform().position();
            if (std::fabs(p.x - 0.08f) < 1.0f) {
                ASSERT_GT(p.y, 0.0f) << "through the pin at frame " << frame;
            }
        }
    }
}

TEST_P(DropletTunnelling, NoDropletIsThrownThroughAPushGate) {
    // An upright push gate; droplets thrown at it sideways at every height along it.
    nlohmann::json objs =
        nlohmann::json::array({{{"prefab", "PinPush"}, {"position", {0, 0}}, {"rotation", 90}}});
    for (int i = 0; i < 40; ++i)
        objs.push_back({{"prefab", GetParam()}, {"position", {-0.6 - 0.0171 * i, -0.9 + 0.045 * i}}});
    std::vector<qe::Rigidbody2D*> drops = Build(objs, {kFastest, 0});
    ASSERT_EQ(drops.size(), 40u);
    for (int frame = 0; frame < 20; ++frame) {
        qe::World::Get().Step(0.02f);
        for (qe::Rigidbody2D* rb : drops) {
            const qe::Vec3 p = rb->transform().position();
            if (std::fabs(p.y) < 0.9f) {
                ASSERT_LT(p.x, 0.0f) << "through the gate at frame " << frame;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Liquids, DropletTunnelling, ::testing::Values("WaterDroplet", "LavaDroplet"));

}  // namespace
