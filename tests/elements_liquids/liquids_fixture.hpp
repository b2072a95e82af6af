#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"
#include "services/audio_manager.hpp"

namespace liquids {

// Counts physics steps (FixedUpdate runs once before each).
class StepCounter final : public qe::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// The game's own prefabs and layer matrix, in a world without gravity so
// that droplets stay where a test puts them.
class LiquidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::Random::InitState(7);
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["physics"]["gravity"] = {0, 0};
        qe::Settings::SetForTest(settings);
        counter = qe::GameObject::Create("StepCounter")->AddComponent<StepCounter>();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::AudioSystem::Get().Shutdown();
    }

    // A prefab instance placed before it wakes, as a level template places it.
    static qe::GameObject* Spawn(const std::string& prefab, qe::Vec2 at) {
        nlohmann::json doc = {{"root", {{"prefab", prefab}, {"position", {at.x, at.y}}}}};
        qe::GameObject* go = qe::Resources::Instantiate(doc, "test:" + prefab);
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    // Runs frames until exactly n more physics steps have run.
    void PhysicsSteps(int n) {
        const int target = counter->steps + n;
        while (counter->steps < target) qe::World::Get().Step(1 / 60.f);
    }
    // Runs frames until the game clock has moved on by at least this much.
    static void Seconds(double s) {
        const double until = qe::Time::time() + s;
        while (qe::Time::time() < until) qe::World::Get().Step(1 / 60.f);
    }
    static void MoveTo(qe::GameObject* go, qe::Vec2 p) { go->transform().SetPosition({p.x, p.y, 0}); }
    static float Distance(qe::GameObject* a, qe::GameObject* b) {
        qe::Vec3 pa = a->transform().position(), pb = b->transform().position();
        return std::hypot(pa.x - pb.x, pa.y - pb.y);
    }
    static qe::GameObject* Child(qe::GameObject* go, const char* name) {
        qe::Transform* t = go->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }

    // An audio manager whose named clips are long enough to still play when
    // the test looks, so every started sound is one busy channel.
    quillo::AudioManager* MakeAudio() {
        qe::AudioSystem::Get().Init();
        qe::World::Get().BeginAwakeBatch();
        auto* am = qe::GameObject::Create("Audio")->AddComponent<quillo::AudioManager>();
        auto* fx = qe::GameObject::Create("fx")->AddComponent<qe::AudioSource>();
        fx->playOnAwake = false;
        am->audioSource.Reset(fx);
        am->soundWaterDrop = am->soundWaterColiderLava = am->VW_KP_GP_WaterGD = "music_loop";
        qe::World::Get().EndAwakeBatch();
        Frames(1);
        return am;
    }
    static int SoundsPlaying(quillo::AudioManager* am) {
        return int(am->audioSource->oneShotChannels().size());
    }

    StepCounter* counter = nullptr;
};

}  // namespace liquids
