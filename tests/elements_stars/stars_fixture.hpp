/*
 * Gives star tests a world that moves only when they step it. SetUp puts process-wide engine state
 * at a known start, the helpers build a hub, prefabs, balls and ground, and Frames advances time
 * in steps of 1/60 s. TearDown then takes back the overrides that later tests in the same process
 * would otherwise inherit. MakeHub has to run before a test reads hub.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/physics_world_picker.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "play/canvas_manager.hpp"

// A bare hub, the project's physics settings, a camera and pointer routing
// through physics; prefabs come from assets/prefabs.
class StarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        // Passes on the physics section alone, so the other shipped settings cannot sway a test.
        qe::Settings::SetForTest(nlohmann::json{{"physics", settings["physics"]}});
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        qe::Network::SetOverride(true);
        // A fixed local time keeps anything that depends on the date the same from run to run.
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        quillo::CanvasManager::hooks() = {};
        qe::Screen::SetSize(540, 960);
        qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
        input.SetWorldPicker(&picker);
    }
    void TearDown() override {
        qe::World::Get().Reset();
        // An empty optional withdraws the forced network state instead of forcing it off.
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        qe::Settings::SetForTest(nlohmann::json::object());
    }

    // Steps one frame so the hub has lived through its first update before a star is spawned, and
    // keeps the pointer for the checks.
    quillo::CanvasManager* MakeHub() {
        hub = qe::GameObject::Create("Hub")->AddComponent<quillo::CanvasManager>();
        Frames(1);
        return hub;
    }
    qe::GameObject* Spawn(const char* prefab, qe::Vec2 at, qe::Transform* parent = nullptr) {
        qe::GameObject* go = qe::Resources::Instantiate(prefab, parent);
        // Fatal assertions need a void function, so a failed load is recorded here and the caller
        // receives null.
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (go) go->transform().SetPosition({at.x, at.y, 0});
        return go;
    }
    static qe::GameObject* Ball(const char* name, const char* tag, qe::Vec2 at, float radius = 0.2f) {
        qe::GameObject* go = qe::GameObject::Create(name);
        // The tag is set before the body and collider exist, so no contact can meet the ball
        // without it.
        go->tag = tag;
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::Rigidbody2D>()->freezeRotation = true;
        go->AddComponent<qe::CircleCollider2D>()->radius = radius;
        return go;
    }
    // The size is the full extent: height 1 at y = -2.5 puts the top at -2. No Rigidbody2D is
    // added, so the ground stays where it is put.
    static qe::GameObject* Ground(qe::Vec2 at, qe::Vec2 size) {
        qe::GameObject* go = qe::GameObject::Create("Ground");
        go->tag = "Ground";
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::BoxCollider2D>()->size = size;
        return go;
    }
    // Clicks where the object is on screen at this moment, so a moved object is still hit. The
    // screen point depends on the camera.
    void Tap(qe::GameObject& go) { input.InjectClick(qe::InputSystem::ScreenPointOf(go)); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    // Adding 0.5 rounds to the nearest frame: 1.5 s gives int(90.5) = 90. Plain truncation could
    // lose a frame when the product falls just under a whole number.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    qe::InputSystem input;
    qe::PhysicsWorldPicker picker;
    // Null until MakeHub; after a world Reset it has to be made again before use.
    quillo::CanvasManager* hub = nullptr;
};
