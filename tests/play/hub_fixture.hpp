/*
 * Gives tests a fresh engine world and a hand-assembled hub that is stepped frame by frame. SetUp
 * clears the shared engine state, the test writes the preferences it needs, MakeHub builds and
 * wires the objects, and Frames advances them. Starting values such as the level index come from
 * the preferences, so they have to be written between SetUp and MakeHub.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/parent_canvas.hpp"
#include "play/parent_in_game.hpp"

// A hub wired to plain objects, with the fixture levels of tests/fixtures/play.
class HubTest : public ::testing::Test {
protected:
    // The state cleared here is shared by the whole process, so it would otherwise carry over from
    // the previous test. Forcing the network on and pinning the clock keeps results independent of
    // the machine.
    void SetUp() override {
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::SetAssetRoot(std::string(QUILLO_FIXTURES_DIR) + "/play");
        qe::Resources::ClearCache();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::Network::SetOverride(true);
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        quillo::CanvasManager::hooks() = {};
    }
    // The cache is cleared after the asset root is switched back, so nothing loaded from the
    // fixtures answers a later request.
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
    }

    qe::GameObject* Obj(const char* name, bool active = true) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }
    qe::Text* Label(const char* name) { return qe::GameObject::Create(name)->AddComponent<qe::Text>(); }

    // Builds the scene's hub the way the scene file wires it.
    quillo::CanvasManager* MakeHub() {
        // All wiring is finished before the batch ends, and one frame then runs, so the returned
        // hub has been through its first step.
        qe::World::Get().BeginAwakeBatch();
        auto* registries = qe::GameObject::Create("Registries");
        inGame = registries->AddComponent<quillo::ParentInGame>();
        inCanvas = qe::GameObject::Create("CanvasRegistry")->AddComponent<quillo::ParentCanvas>();
        control = qe::GameObject::Create("Control")->AddComponent<quillo::ControllGameplay>();
        pointer = Obj("Pointer");
        control->pointer.Reset(pointer);
        hub = qe::GameObject::Create("Hub")->AddComponent<quillo::CanvasManager>();
        hub->SelectMap.Reset(Obj("Map"));
        // The map starts active and the overlays inactive, so a level start shows up as a switch
        // between them.
        hub->GamePlayUI.Reset(Obj("HUD", false));
        hub->LoadGamePlay.Reset(Obj("Transition", false));
        hub->PausePopup.Reset(Obj("Pause", false));
        hub->PopupNotInternet.Reset(Obj("NoNetwork", false));
        hub->MoreHEATH.Reset(Obj("MoreHearts", false));
        for (int i = 0; i < 3; ++i) {
            hub->L_starComplite.emplace_back(Obj(("Slot" + std::to_string(i)).c_str(), false));
            hub->starMove.emplace_back(Obj(("Flyer" + std::to_string(i)).c_str(), false));
        }
        hub->txtHeath.Reset(Label("txtHeath"));
        hub->txtTimeCountDown.Reset(Label("txtTimeCountDown"));
        hub->txtTtalCoin.Reset(Label("txtTtalCoin"));
        hub->txtStar.Reset(Label("txtStar"));
        hub->txtTotalHind.Reset(Label("txtTotalHind"));
        qe::World::Get().EndAwakeBatch();
        Frames(1);
        return hub;
    }
    // Each step is a sixtieth of a second: 60 frames make about one second of play.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1.0f / 60.0f);
    }
    static std::string Text(const qe::Ref<qe::Text>& t) { return t ? t->text : "<none>"; }

    // Plain pointers, valid from MakeHub until the next world reset. To follow an object that may
    // be destroyed, hold a Ref, which then tests false.
    quillo::CanvasManager* hub = nullptr;
    quillo::ParentInGame* inGame = nullptr;
    quillo::ParentCanvas* inCanvas = nullptr;
    quillo::ControllGameplay* control = nullptr;
    qe::GameObject* pointer = nullptr;
};
