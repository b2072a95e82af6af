// A liquid level's worst moments: water poured onto a lava pool (quenching,
// the crust spreading, the water settling), built from the game's droplet
// prefabs. Arg 0: droplets (half water, half lava); arg 1: 1 for the shipped
// layer matrix, 0 for droplet sensors that pair with everything, to show what
// the narrowed sensors save.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/time.hpp"

namespace {

constexpr int kStepsPerIteration = 150;  // 3 s: the pour, the crust and the settling

nlohmann::json Settings(bool narrowSensors) {
    std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
    nlohmann::json s = nlohmann::json::parse(in);
    if (!narrowSensors) {
        s["physics"]["triggersOnlyWith"].erase("Water");
        s["physics"]["triggersOnlyWith"].erase("Lava");
    }
    return s;
}

nlohmann::json Wall(double x, double y, double w, double h) {
    return {{"tag", "Ground"},
            {"position", {x, y}},
            {"components", {{{"type", "BoxCollider2D"}, {"fields", {{"size", {w, h}}}}}}}};
}

nlohmann::json Scene(int droplets) {
    nlohmann::json objs = nlohmann::json::array();
    objs.push_back(Wall(0, -2.6, 5.0, 0.4));
    objs.push_back(Wall(-2.3, 0.4, 0.4, 6.4));
    objs.push_back(Wall(2.3, 0.4, 0.4, 6.4));
    objs.push_back({{"prefab", "LiquidArea"}, {"position", {0, 0.4}}, {"scale", {2.1, 3.3}}});
    const int half = droplets / 2, perRow = 24;
    for (int i = 0; i < half; ++i) {
        const double x = -1.95 + 0.165 * (i % perRow) + 0.08 * ((i / perRow) % 2);
        objs.push_back({{"prefab", "LavaDroplet"}, {"position", {x, -2.3 + 0.16 * (i / perRow)}}});
    }
    for (int i = 0; i < droplets - half; ++i) {
        const double x = -1.0 + 0.17 * (i % 12) + 0.08 * ((i / 12) % 2);
        objs.push_back({{"prefab", "WaterDroplet"}, {"position", {x, 0.2 + 0.17 * (i / 12)}}});
    }
    return {{"objects", objs}};
}

void BM_WaterPouredOnLava(benchmark::State& state) {
    qe::SetLogEcho(false);
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    qe::Settings::SetForTest(Settings(state.range(1) != 0));
    const nlohmann::json scene = Scene(int(state.range(0)));
    auto& world = qe::World::Get();
    double pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        qe::Time::Reset();
        std::vector<qe::GameObject*> roots;
        if (!qe::Resources::Build(scene, "bench", nullptr, roots)) {
            state.SkipWithError("scene failed to build");
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerIteration; ++i) {
            world.Step(0.02f);  // one fixed step per frame
            pairs += double(qe::PhysicsSystem::Get().contactPairCount());
        }
    }
    const double steps = double(state.iterations()) * kStepsPerIteration;
    state.counters["timePerStep"] = benchmark::Counter(
        steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["pairs/step"] = pairs / steps;
    world.Reset();
}

BENCHMARK(BM_WaterPouredOnLava)
    ->ArgsProduct({{300, 600}, {1, 0}})
    ->ArgNames({"droplets", "narrowSensors"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
