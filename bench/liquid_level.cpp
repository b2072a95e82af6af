// A liquid level's worst moments: water poured onto a lava pool (quenching,
// the crust spreading, the water settling), built from the game's droplet
// prefabs. Arg 0: droplets (half water, half lava); arg 1: 1 for the shipped
// layer matrix, 0 for droplet sensors that pair with everything, to show what
// the narrowed sensors save.
//
// First it prints how a frame's physics plus liquid fields (the game's four
// liquid surfaces at 1080 x 1920) grow from 300 to 1,000 and 2,000 droplets:
// the cost per droplet against the 300-droplet figure should stay at or
// below 1.0 (no worse than linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/render/liquid_droplet.hpp"
#include "platform/render/liquid_renderer.hpp"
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

// The same pour in a container as wide as the screen and tall enough for
// 2,000 droplets, with the game's liquid surfaces, so every count is measured
// in one layout.
nlohmann::json WideScene(int droplets) {
    nlohmann::json objs = nlohmann::json::array();
    objs.push_back(Wall(0, -4.6, 5.6, 0.4));
    objs.push_back(Wall(-2.7, 3.4, 0.4, 16.0));
    objs.push_back(Wall(2.7, 3.4, 0.4, 16.0));
    objs.push_back({{"prefab", "LiquidSurface"}});
    const int half = droplets / 2, lavaRow = 29, waterRow = 27;
    for (int i = 0; i < half; ++i) {
        const double x = -2.35 + 0.165 * (i % lavaRow) + 0.08 * ((i / lavaRow) % 2);
        objs.push_back({{"prefab", "LavaDroplet"}, {"position", {x, -4.25 + 0.16 * (i / lavaRow)}}});
    }
    const double waterBase = -4.25 + 0.16 * (half / lavaRow + 1) + 0.6;
    for (int i = 0; i < droplets - half; ++i) {
        const double x = -2.3 + 0.17 * (i % waterRow) + 0.08 * ((i / waterRow) % 2);
        objs.push_back({{"prefab", "WaterDroplet"}, {"position", {x, waterBase + 0.17 * (i / waterRow)}}});
    }
    return {{"objects", objs}};
}

struct FrameCost {
    double meanMs = 0, worstMs = 0, physicsMs = 0, fieldMs = 0;
};

// Physics and field per frame of the pour; the field is what the liquid pass
// builds before it uploads a texture (1080 x 1920, 192 pixels per unit, the
// camera at the origin).
FrameCost Pour(int droplets) {
    using Clock = std::chrono::steady_clock;
    auto& world = qe::World::Get();
    world.Reset();
    qe::Time::Reset();
    std::vector<qe::GameObject*> roots;
    if (!qe::Resources::Build(WideScene(droplets), "bench", nullptr, roots)) {
        std::fprintf(stderr, "the %d-droplet scene failed to build\n", droplets);
        return {};
    }
    const qe::Vec2 screen{1080, 1920};
    const float ppu = 192;
    std::vector<qe::LiquidRenderer*> surfaces = qe::FindObjectsOfType<qe::LiquidRenderer>();
    std::vector<qe::Vec2> centres;
    std::vector<uint32_t> rgba;
    FrameCost cost;
    for (int i = 0; i < kStepsPerIteration; ++i) {
        const auto t0 = Clock::now();
        world.Step(0.02f);
        const auto t1 = Clock::now();
        for (qe::LiquidRenderer* r : surfaces) {
            centres.clear();
            for (qe::LiquidDroplet* d : qe::LiquidDroplet::Active()) {
                if (d->kind != r->kind) continue;
                const qe::Vec3 p = d->transform().position();
                centres.push_back({screen.x * 0.5f + p.x * ppu, screen.y * 0.5f - p.y * ppu});
            }
            int w = 0, h = 0;
            qe::Vec2 origin;
            r->BuildField(centres, r->influenceRadius * ppu, screen, w, h, origin, rgba);
        }
        const auto t2 = Clock::now();
        const double physics = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double field = std::chrono::duration<double, std::milli>(t2 - t1).count();
        cost.physicsMs += physics;
        cost.fieldMs += field;
        cost.worstMs = std::max(cost.worstMs, physics + field);
    }
    cost.physicsMs /= kStepsPerIteration;
    cost.fieldMs /= kStepsPerIteration;
    cost.meanMs = cost.physicsMs + cost.fieldMs;
    world.Reset();
    return cost;
}

void PrintScaling() {
    qe::SetLogEcho(false);
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    qe::Settings::SetForTest(Settings(true));
    std::printf("liquid frame (physics + surfaces at 1080x1920) against the 300-droplet figure\n");
    std::printf("%9s %10s %10s %10s %10s %12s %14s\n", "droplets", "frame ms", "physics", "field", "worst",
                "x 300 cost", "per droplet");
    const FrameCost base = Pour(300);
    for (int n : {300, 1000, 2000}) {
        const FrameCost c = n == 300 ? base : Pour(n);
        const double perDroplet = (c.meanMs / n) / (base.meanMs / 300);
        std::printf("%9d %10.2f %10.2f %10.2f %10.2f %12.2f %11.2f %s\n", n, c.meanMs, c.physicsMs, c.fieldMs,
                    c.worstMs, c.meanMs / base.meanMs, perDroplet,
                    perDroplet <= 1.0 ? "(<= 1: linear or better)" : "(> 1: worse than linear)");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    PrintScaling();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
