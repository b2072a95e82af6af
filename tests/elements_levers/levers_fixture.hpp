/*
 * Builds a fresh world for a test, with camera, registry, sound player and level, then feeds it
 * pointer input and steps it at a fixed 1/60 s. SetUp must finish before the helpers are used,
 * since they rely on the objects it creates. Tests place things with Spawn, Marker and Box, act
 * through Press and Drag, and let time pass through Frames and Seconds. World, audio, settings and
 * prefs are global, so SetUp clears what an earlier test may have left and TearDown shuts down
 * what it started.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/log.hpp"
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
#include "platform/time/time.hpp"
#include "play/parent_in_game.hpp"
#include "services/audio_manager.hpp"

// A level under a camera with the level registry, real pointer routing through
// physics, the project's collision settings and a sound player whose one-shot
// clips are silent except those a test makes countable.
class LeversTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again after a world reset, so it must work more than
    // once in a test. Settings and asset root are set before anything is created from them.
    void SetUp() override {
        qe::SetLogEcho(false);
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        // If the file is missing or malformed, parse throws and the test fails here instead of
        // running with other physics.
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        qe::Settings::SetForTest(nlohmann::json{{"physics", settings["physics"]}});
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        qe::Screen::SetSize(540, 960);
        qe::AudioSystem::Get().Init();
        // These zeros make 30 s of stereo at 44100 samples a second. Nothing is heard, but a
        // one-shot playing the clip keeps its channel for the length of a test and can be counted.
        qe::AudioClip::Create("stub_long", std::vector<int16_t>(44100 * 2 * 30, 0));
        qe::GameObject::Create("Camera")->AddComponent<qe::Camera>();
        input.SetWorldPicker(&picker);
        registry = qe::GameObject::Create("InGame")->AddComponent<quillo::ParentInGame>();

        // The sound player gets its sources and clip names inside this batch, so they are in place
        // when it wakes.
        qe::World::Get().BeginAwakeBatch();
        audio = qe::GameObject::Create("Audio")->AddComponent<quillo::AudioManager>();
        fx = Source("fx", false);
        leverLoop = Source("leverLoop", true);
        wheelLoop = Source("wheelLoop", true);
        audio->audioSource.Reset(fx);
        audio->audioLever.Reset(leverLoop);
        audio->audioWheel.Reset(wheelLoop);
// Expanded for each name in QUILLO_AUDIO_CLIPS, so a clip added to that list is silenced here
// without further work.
#define QUILLO_SILENCE_CLIP(name) audio->name = "silent";
        QUILLO_AUDIO_CLIPS(QUILLO_SILENCE_CLIP)
#undef QUILLO_SILENCE_CLIP
        qe::World::Get().EndAwakeBatch();
        level = qe::GameObject::Create("Level");
        Frames(1);
    }
    // The world goes first, while the audio system that its sources use is still running.
    void TearDown() override {
        qe::World::Get().Reset();
        qe::AudioSystem::Get().Shutdown();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::SetLogEcho(true);
    }

    static qe::AudioSource* Source(const char* name, bool loop) {
        auto* s = qe::GameObject::Create(name)->AddComponent<qe::AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        return s;
    }
    // Makes one clip of the sound player countable.
    void Count(std::string quillo::AudioManager::*clip) {
        audio->*clip = "stub_long";
    }
    // Finished one-shots would drop out, but the counted clip outlasts the tests, so the number
    // acts as a running total of plays.
    size_t OneShots() const {
        return fx->oneShotChannels().size();
    }

    // A prefab that cannot be loaded fails the test with the loader's message and gives null.
    qe::GameObject* Spawn(const char* prefab, qe::Vec2 at) {
        qe::GameObject* go = qe::Resources::Instantiate(prefab, &level->transform());
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (go) go->transform().SetLocalPosition({at.x, at.y, 0});
        return go;
    }
    qe::GameObject* Marker(const char* name, qe::Vec2 at) {
        qe::GameObject* m = qe::GameObject::Create(name);
        m->transform().SetParent(&level->transform());
        m->transform().SetLocalPosition({at.x, at.y, 0});
        return m;
    }
    // Stands at the root of the world rather than under the level, so at is a world position.
    // Without dynamic it has no rigid body and stays put.
    static qe::GameObject* Box(const char* name, qe::Vec2 at, qe::Vec2 size, const char* tag, bool dynamic,
                               int layer = 0) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->tag = tag;
        go->SetLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0});
        if (dynamic) go->AddComponent<qe::Rigidbody2D>();
        go->AddComponent<qe::BoxCollider2D>()->size = size;
        return go;
    }

    qe::Vec2 ScreenOf(qe::GameObject& go) {
        return qe::InputSystem::ScreenPointOf(go);
    }
    qe::GameObject* Press(qe::GameObject& go) {
        const qe::Vec2 p = ScreenOf(go);
        input.InjectPointerDown(p);
        Frames(1);
        // Read while the pointer is down. If the press destroys the object, the result is fit for
        // comparison only.
        qe::GameObject* got = input.pressedObject();
        input.InjectPointerUp(p);
        Frames(1);
        return got;
    }
    // Pressed at from, moved through the points a frame apart, released at the last.
    void Drag(qe::Vec2 from, const std::vector<qe::Vec2>& through) {
        input.InjectPointerDown(from);
        Frames(1);
        // Leaves out the last point because the release happens there. Two points therefore give
        // one move and one release, three frames with the press.
        for (size_t i = 0; i + 1 < through.size(); ++i) {
            input.InjectPointerMove(through[i]);
            Frames(1);
        }
        input.InjectPointerUp(through.empty() ? from : through.back());
        Frames(1);
    }
    // Zero degrees is straight above the centre and angles grow clockwise, as screen y points
    // down. With r = 50, 90 degrees lies 50 pixels to the right. The two angles must differ, since
    // the step count divides below.
    static std::vector<qe::Vec2> Arc(qe::Vec2 c, float r, float fromDeg, float toDeg, float stepDeg) {
        std::vector<qe::Vec2> pts;
        // Rounded up so that no step is larger than stepDeg: 360 degrees at 25 give 14.4, so 15
        // steps of 24 degrees and 16 points.
        const int n = int(std::ceil(std::fabs(toDeg - fromDeg) / stepDeg));
        for (int i = 0; i <= n; ++i) {
            const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * 3.14159265f / 180.0f;
            pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
        }
        return pts;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1 / 60.f);
    }
    static void Seconds(float s) {
        // Rounds to the nearest whole frame, so 0.35 s is 21 frames.
        Frames(int(s * 60 + 0.5f));
    }

    qe::InputSystem input;
    qe::PhysicsWorldPicker picker;
    // These pointers are set by SetUp and belong to the world. Copies kept from before a second
    // SetUp are dead.
    quillo::ParentInGame* registry = nullptr;
    quillo::AudioManager* audio = nullptr;
    qe::AudioSource *fx = nullptr, *leverLoop = nullptr, *wheelLoop = nullptr;
    qe::GameObject* level = nullptr;
};
