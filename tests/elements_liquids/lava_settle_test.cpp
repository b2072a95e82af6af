#include <fstream>
#include <vector>

#include "elements/lava_manager.hpp"
#include "liquids_fixture.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/physics/rigidbody2d.hpp"

using quillo::LavaManager;

namespace liquids {
namespace {

// A block of lava let go over the floor runs into the treasure, burns it and
// comes to rest as a pool: every droplet lies on the floor or on droplets that
// do, none is left hanging where the chest or the block's shape once held it.
TEST_F(LiquidsTest, LavaThatBurnedTheChestSettlesWithNothingInMidAir) {
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/elements_liquids/lava_burns_chest.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<qe::GameObject*> roots;
    ASSERT_TRUE(qe::Resources::Build(doc, "lava_burns_chest.json", nullptr, roots))
        << qe::Resources::LastError();
    qe::PhysicsSystem::Get().SetGravity({0, -9.81f});
    qe::GameObject* treasure = qe::GameObject::Find("Treasure");
    ASSERT_NE(treasure, nullptr);
    float startRight = -10;
    for (auto* lm : qe::FindObjectsOfType<LavaManager>(true))
        startRight = std::max(startRight, lm->transform().position().x);
    Seconds(6.0);
    EXPECT_EQ(qe::GameObject::Find("Treasure"), nullptr) << "the lava reached the chest and burned it";

    constexpr float kFloorTop = -2.4f, kRadius = 0.08f;
    std::vector<qe::Vec2> drops;
    float right = -10, fastest = 0;
    for (auto* lm : qe::FindObjectsOfType<LavaManager>(true)) {
        if (!lm->gameObject().activeInHierarchy()) continue;
        const qe::Vec3 p = lm->transform().position();
        drops.push_back(p.xy());
        right = std::max(right, p.x);
        fastest = std::max(fastest, lm->gameObject().GetComponent<qe::Rigidbody2D>()->velocity.Length());
    }
    ASSERT_EQ(drops.size(), 40u);
    EXPECT_GT(right, startRight + 1.0f) << "the lava flowed out, not sat down as one block";
    EXPECT_LT(fastest, 0.3f) << "and came to rest";
    // Supported: on the floor, or touching a supported droplet below it.
    std::vector<bool> held(drops.size(), false);
    std::vector<size_t> todo;
    for (size_t i = 0; i < drops.size(); ++i)
        if (drops[i].y - kRadius < kFloorTop + 0.03f) held[i] = true, todo.push_back(i);
    while (!todo.empty()) {
        const qe::Vec2 below = drops[todo.back()];
        todo.pop_back();
        for (size_t j = 0; j < drops.size(); ++j) {
            const qe::Vec2 d = drops[j] - below;
            if (!held[j] && d.y > 0.02f &&
                d.x * d.x + d.y * d.y < (2 * kRadius + 0.03f) * (2 * kRadius + 0.03f))
                held[j] = true, todo.push_back(j);
        }
    }
    for (size_t i = 0; i < drops.size(); ++i)
        EXPECT_TRUE(held[i]) << "droplet at " << drops[i].x << ", " << drops[i].y << " rests on nothing";
}

}  // namespace
}  // namespace liquids
