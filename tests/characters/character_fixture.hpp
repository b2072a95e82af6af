/*
 * Gives the character tests a small gameplay scene built in code: set-up puts process-wide state
 * into a known condition, and helpers then wire services, spawn the hero and step the world at a
 * fixed rate. A test calls MakeServices before SpawnHero, and reaches what they created through
 * the shared pointers below. Nothing moves unless a test steps frames, so a frame count stands for
 * an exact time, 60 frames being one second.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "characters/player_controller.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "services/audio_manager.hpp"

// The gameplay scene's services wired to plain objects, the real hero
// prefab, and flat supports for physics to drop it on.
class CharacterTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        qe::SetLogEcho(false);
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        std::ifstream in(std::string(QUILLO_ASSETS_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        // Only the physics section of the shipped settings is handed on, so bodies fall as they do
        // in the game while the other sections stay out of the tests.
        qe::Settings::SetForTest(nlohmann::json{{"physics", settings["physics"]}});
        qe::Network::SetOverride(true);
        // A fixed time keeps anything computed from the clock the same on each run; tests about
        // elapsed time move it themselves.
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        quillo::CanvasManager::hooks() = {};
        qe::AudioSystem::Get().Init();
        // Long silent stubs, so a one-shot is still playing when it is counted.
        for (const char* name : {"stub_fall", "stub_lava", "stub_happy", "stub_unlock"})
            qe::AudioClip::Create(name, std::vector<int16_t>(44100 * 2 * 20, 0));
    }
    void TearDown() override {
        // The world is emptied before the audio system shuts down, so the audio sources in it do
        // not outlive the system they play through. The overrides below are process-wide and must
        // be undone for later tests.
        qe::World::Get().Reset();
        qe::AudioSystem::Get().Shutdown();
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::SetLogEcho(true);
    }

    qe::GameObject* Obj(const char* name, bool active = true) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }

    // Sound player, hub and control layer, as the gameplay scene wires them.
    // Only the clips a test names are playable, so one-shots count exactly them.
    void MakeServices() {
        // Objects are created and their references filled in between the two batch calls, and the
        // first frame is stepped only after that, so no step meets a half-wired service.
        qe::World::Get().BeginAwakeBatch();
        audio = qe::GameObject::Create("Audio")->AddComponent<quillo::AudioManager>();
        auto* fx = qe::GameObject::Create("fx")->AddComponent<qe::AudioSource>();
        fx->playOnAwake = false;
        audio->audioSource.Reset(fx);
        auto* foot = qe::GameObject::Create("foot")->AddComponent<qe::AudioSource>();
        foot->playOnAwake = false;
        audio->audiofoot.Reset(foot);
// The clip list applies this macro to each clip it names, setting them all to "silent", for which
// SetUp creates no stub. A test must therefore choose its clips after this call.
#define QUILLO_SILENCE_CLIP(name) audio->name = "silent";
        QUILLO_AUDIO_CLIPS(QUILLO_SILENCE_CLIP)
#undef QUILLO_SILENCE_CLIP
        control = qe::GameObject::Create("Control")->AddComponent<quillo::ControllGameplay>();
        marker = Obj("SelectionMarker");
        control->pointer.Reset(marker);
        hub = qe::GameObject::Create("Hub")->AddComponent<quillo::CanvasManager>();
        // Both popups start hidden, so an active one later means that the game opened it.
        hub->WinPopup.Reset(Obj("WinPopup", false));
        hub->LosePopup.Reset(Obj("LosePopup", false));
        qe::World::Get().EndAwakeBatch();
        Frames(1);
    }

    // Passing false for firstFrame lets a test change the hero's fields before its first step. If
    // the prefab cannot be made, the test is marked failed, null is returned and the hero pointer
    // keeps its former value.
    quillo::PlayerController* SpawnHero(qe::Vec2 at, bool firstFrame = true) {
        qe::GameObject* go = qe::Resources::Instantiate("Hero");
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (!go) return nullptr;
        go->transform().SetPosition({at.x, at.y, 0});
        hero = go->GetComponent<quillo::PlayerController>();
        if (firstFrame) Frames(1);
        return hero;
    }

    static qe::GameObject* Support(const char* name, qe::Vec2 center, qe::Vec2 size,
                                   const char* tag = "Ground", bool trigger = false) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->tag = tag;
        // Solid supports go on layer 8 and triggers on layer 0; the tag tells the figures what
        // they touched.
        go->SetLayer(trigger ? 0 : 8);
        go->transform().SetPosition({center.x, center.y, 0});
        auto* box = go->AddComponent<qe::BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // A floor whose top is at y = 0.
    static qe::GameObject* Floor(const char* name = "Floor", float x = 0, float width = 4) {
        // The centre lies at -0.1 and half the height is 0.1, which puts the top at exactly 0.
        return Support(name, {x, -0.1f}, {width, 0.2f});
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(kFrame);
    }
    // Steps until the condition holds; false after maxFrames.
    template <class F>
    static bool FramesUntil(F done, int maxFrames = 300) {
        // The condition is tested before each step, so one that already holds costs no frame. A
        // limit of 3 allows up to 3 steps and 4 tests, the last one after the final step.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            qe::World::Get().Step(kFrame);
        }
        return done();
    }
    std::string Anim() const {
        qe::TrackEntry* e = hero && hero->sa ? hero->sa->state()->GetCurrent(0) : nullptr;
        return e ? e->animationName() : "<none>";
    }
    size_t OneShots() const {
        return audio->audioSource->oneShotChannels().size();
    }
    // Lifts the resting hero clear of every support, at rest.
    void Lift(float height = 2) {
        qe::Vec3 p = hero->transform().position();
        hero->transform().SetPosition({p.x, p.y + height, 0});
        // Clearing the speed makes each fall start from rest. The ground flag is left alone and
        // changes only once frames are stepped.
        hero->Rig->SetVelocity({0, 0});
    }
    bool Landed() const {
        // Both conditions are needed: the flag can already be set while the body is still
        // settling, or still be set just after a lift.
        return hero->setGround && std::abs(hero->Rig->velocity.y) < 0.05f;
    }

    // These pointers do not own their objects. After a world reset within a test, MakeServices and
    // SpawnHero must run again before they are used.
    quillo::AudioManager* audio = nullptr;
    quillo::ControllGameplay* control = nullptr;
    quillo::CanvasManager* hub = nullptr;
    qe::GameObject* marker = nullptr;
    quillo::PlayerController* hero = nullptr;
};
