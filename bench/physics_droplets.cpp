// 500 droplets in a box, stepped through the engine (transform sync, contact
// gathering and dispatch to a component) and through a bare b2World with the
// same bodies and fixtures. The ratio of the two is the engine's overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/time.hpp"

namespace {

constexpr int kDroplets = 500;
constexpr float kRadius = 0.08f;
constexpr float kSensorRadius = 0.1f;
// Every iteration pours the droplets anew and runs the same steps, so both
// sides measure the same phases of the pour (falling, splashing, settling).
constexpr int kStepsPerIteration = 100;
constexpr int kDropletLayer = 7, kReactorLayer = 6;  // walls stay on the default layer

struct Wall {
    float x, y, hw, hh;
};
constexpr Wall kWalls[] = {{0, -0.1f, 2.6f, 0.1f}, {-2.6f, 2.5f, 0.1f, 2.6f}, {2.6f, 2.5f, 0.1f, 2.6f}};
// A reactor zone (a trigger) across the bottom of the container.
constexpr Wall kReactor = {0, 0.4f, 2.5f, 0.4f};

b2Vec2 DropletStart(int i) {
    const int perRow = 25;
    return {-2.3f + 0.19f * float(i % perRow) + 0.02f * float((i / perRow) % 2), 0.3f + 0.19f * float(i / perRow)};
}

// Counts the trigger calls a droplet gets, as a droplet's script would look at them.
class TriggerCounter final : public qe::Component {
public:
    static inline long calls = 0;
    void OnTriggerEnter2D(qe::Collider2D&) override { ++calls; }
    void OnTriggerStay2D(qe::Collider2D&) override { ++calls; }
    void OnTriggerExit2D(qe::Collider2D&) override { ++calls; }
};

void BuildEngineScene() {
    qe::SetLogEcho(false);
    qe::Settings::SetForTest(nlohmann::json{
        {"physics",
         {{"layerNames", {{"Reactor", kReactorLayer}, {"Droplet", kDropletLayer}}},
          {"collidesOnlyWith", {{"Droplet", {"Default", "Droplet", "Reactor"}}}},
          {"triggersOnlyWith", {{"Droplet", {"Reactor"}}}}}}});
    qe::World::Get().Reset();
    qe::Time::Reset();
    // As a template loads: fields are set before the components wake, so
    // every fixture is made once with its final shape.
    qe::World::Get().BeginAwakeBatch();
    for (const Wall& w : kWalls) {
        auto* go = qe::GameObject::Create("wall");
        go->transform().SetPosition({w.x, w.y});
        go->AddComponent<qe::BoxCollider2D>()->size = {2 * w.hw, 2 * w.hh};
    }
    auto* reactor = qe::GameObject::Create("reactor");
    reactor->SetLayer(kReactorLayer);
    reactor->transform().SetPosition({kReactor.x, kReactor.y});
    auto* zone = reactor->AddComponent<qe::BoxCollider2D>();
    zone->size = {2 * kReactor.hw, 2 * kReactor.hh};
    zone->isTrigger = true;
    for (int i = 0; i < kDroplets; ++i) {
        auto* go = qe::GameObject::Create("droplet");
        go->SetLayer(kDropletLayer);
        b2Vec2 p = DropletStart(i);
        go->transform().SetPosition({p.x, p.y});
        go->AddComponent<qe::Rigidbody2D>()->freezeRotation = true;
        go->AddComponent<qe::CircleCollider2D>()->radius = kRadius;
        auto* sensor = go->AddComponent<qe::CircleCollider2D>();
        sensor->radius = kSensorRadius;
        sensor->isTrigger = true;
        go->AddComponent<TriggerCounter>();
    }
    qe::World::Get().EndAwakeBatch();
}

void BM_EngineDroplets(benchmark::State& state) {
    auto& world = qe::World::Get();
    TriggerCounter::calls = 0;
    size_t pairs = 0, contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildEngineScene();
        state.ResumeTiming();
        // One frame of 0.02 s runs exactly one fixed step.
        for (int i = 0; i < kStepsPerIteration; ++i) world.Step(0.02f);
        pairs += qe::PhysicsSystem::Get().contactPairCount();
        contacts += size_t(qe::PhysicsSystem::Get().world().GetContactCount());
    }
    const double steps = double(state.iterations()) * kStepsPerIteration;
    state.counters["timePerStep"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::kIs1000);
    state.counters["triggerCalls/step"] = double(TriggerCounter::calls) / steps;
    state.counters["pairsAtEnd"] = double(pairs) / double(state.iterations());
    state.counters["contactsAtEnd"] = double(contacts) / double(state.iterations());
    qe::World::Get().Reset();
}

// The same bodies and fixtures in a plain b2World, with the same filtering
// rules written as Box2D category bits.
void BuildBareScene(b2World& world) {
    constexpr uint16_t kWallBit = 1, kDropletBit = 2, kSensorBit = 4, kReactorBit = 8;
    for (const Wall& w : kWalls) {
        b2BodyDef bd;
        bd.position = {w.x, w.y};
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(w.hw, w.hh);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        fd.filter.categoryBits = kWallBit;
        b->CreateFixture(&fd);
    }
    {
        b2BodyDef bd;
        bd.position = {kReactor.x, kReactor.y};
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(kReactor.hw, kReactor.hh);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        fd.filter.categoryBits = kReactorBit;
        fd.filter.maskBits = kSensorBit | kDropletBit;
        b->CreateFixture(&fd);
    }
    for (int i = 0; i < kDroplets; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = DropletStart(i);
        bd.fixedRotation = true;
        bd.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape c;
        c.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.filter.categoryBits = kDropletBit;
        fd.filter.maskBits = kWallBit | kDropletBit | kReactorBit;
        b->CreateFixture(&fd);
        b2CircleShape s;
        s.m_radius = kSensorRadius;
        fd.shape = &s;
        fd.isSensor = true;
        fd.filter.categoryBits = kSensorBit;
        fd.filter.maskBits = kReactorBit;
        b->CreateFixture(&fd);
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1.0f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
}

void BM_BareDroplets(benchmark::State& state) {
    size_t contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2{0, -9.81f});
        BuildBareScene(*world);
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerIteration; ++i) world->Step(0.02f, 8, 3);
        state.PauseTiming();
        contacts += size_t(world->GetContactCount());
        world.reset();
        state.ResumeTiming();
    }
    const double steps = double(state.iterations()) * kStepsPerIteration;
    state.counters["timePerStep"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::kIs1000);
    state.counters["contactsAtEnd"] = double(contacts) / double(state.iterations());
}

BENCHMARK(BM_BareDroplets)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_EngineDroplets)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
