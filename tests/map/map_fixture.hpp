/*
 * Assembles the map scene by hand for each test and moves time only by explicit steps. GoogleTest
 * runs SetUp first; the test then stores its preferences, calls Build, and from there advances the
 * world through Frames or Seconds and reads the outcome through the small accessors. The component
 * and object pointers are null until Build fills them, so the accessors need that call first.
 */
#pragma once
#include <gtest/gtest.h>

#include "map/choose_level.hpp"
#include "map/lock_gate.hpp"
#include "map/open_gate.hpp"
#include "map/pop_up_new_level.hpp"
#include "map/select_map.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "play/controll_gameplay.hpp"
#include "play/parent_canvas.hpp"
#include "play/parent_in_game.hpp"
#include "services/api.hpp"

// The map, level-start and more-hearts prefabs of scene 3 on a canvas, with a
// hub wired to them as the scene wires it. Preferences are set before Build.
class MapTest : public ::testing::Test {
protected:
    // World, scenes, time, preferences, settings, network and clock are process-wide, so each is
    // put in a known state; otherwise a test would inherit what the last one left. Five hearts are
    // stored because with none the map offers hearts instead of a level.
    void SetUp() override {
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        qe::Time::Reset();
        qe::Prefs::Close();
        qe::Prefs::DeleteAll();
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::Resources::ClearCache();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::Network::SetOverride(true);
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        quillo::CanvasManager::hooks() = {};
        qe::Prefs::SetInt("Heath", 5);
        qe::Prefs::SetInt("Rate", 1);  // the rating prompt would stand in for level 3's start popup
    }
    // The network override and the set clock are not part of the world, so they are lifted
    // separately for later tests that do not use this fixture.
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
    }

    qe::GameObject* Obj(const char* name, bool active = true) {
        qe::GameObject* go = qe::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }

    // Creates and wires everything inside one awake batch and steps the first frame only
    // afterwards, so that frame finds each reference set here. Map, popup and hub get the same top
    // panel, and map and hub the same lose and more-hearts objects, so what one switches the
    // others see.
    void Build() {
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject::Create("Registries")->AddComponent<quillo::ParentInGame>();
        qe::GameObject::Create("CanvasRegistry")->AddComponent<quillo::ParentCanvas>();
        auto* control = qe::GameObject::Create("Control")->AddComponent<quillo::ControllGameplay>();
        control->pointer.Reset(Obj("Pointer"));
        auto* api = qe::GameObject::Create("API")->AddComponent<quillo::API>();
        api->IsModeMaketing = true;  // rewarded videos pay at once
        hub = qe::GameObject::Create("Hub")->AddComponent<quillo::CanvasManager>();
        qe::GameObject* canvasGo = qe::GameObject::Create("Canvas");
        canvasGo->AddComponent<qe::RectTransform>();
        canvasGo->AddComponent<qe::Canvas>();
        qe::Transform* canvas = &canvasGo->transform();
        mapRoot = qe::Resources::Instantiate("MapSelect", canvas);
        top = qe::GameObject::Create("TopPanel", canvas);
        popupRoot = qe::Resources::Instantiate("PopupPlayLevel", canvas);
        moreHearts = qe::Resources::Instantiate("MoreHearts", canvas);
        lose = Obj("Lose", false);
        ASSERT_TRUE(mapRoot && popupRoot && moreHearts) << qe::Resources::LastError();
        map = mapRoot->GetComponent<quillo::SelectMap>();
        popup = popupRoot->GetComponent<quillo::popUpNewLevel>();
        map->loseAndwin.Reset(top);
        map->popupPlayLevel.Reset(popup);
        map->MoreHEATH.Reset(moreHearts);
        map->losemanager.Reset(lose);
        popup->loseandwin.Reset(top);
        hub->SelectMap.Reset(mapRoot);
        hub->popupPlayLevel.Reset(popupRoot);
        hub->MoreHEATH.Reset(moreHearts);
        hub->loseandwin.Reset(top);
        hub->LosePopup.Reset(lose);
        hub->GamePlayUI.Reset(Obj("HUD", false));
        hub->LoadGamePlay.Reset(Obj("Transition", false));
        hub->PopupNotInternet.Reset(Obj("NoNetwork", false));
        qe::World::Get().EndAwakeBatch();
        Frames(1);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1.0f / 60.0f);
    }
    // Rounds to the nearest frame, since a plain cast would lose one whenever the product falls
    // just under a whole number: 0.15 s gives 9 frames.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    quillo::CHooseLevel* Node(int i) { return map->Node(i); }
    bool LabelShown(int i) {
        quillo::CHooseLevel* n = Node(i);
        return n && n->_textLevel && n->_textLevel->gameObject().activeSelf();
    }
    // Has no null check, unlike LabelShown: the node must exist and the slot be 0 to 2.
    bool StarShown(int node, int slot) {
        return Node(node)->starMask[size_t(slot)]->gameObject().activeSelf();
    }
    qe::Vec2 Character() { return map->miniCHar->GetComponent<qe::RectTransform>()->anchoredPosition; }

    quillo::CanvasManager* hub = nullptr;
    quillo::SelectMap* map = nullptr;
    quillo::popUpNewLevel* popup = nullptr;
    qe::GameObject *mapRoot = nullptr, *popupRoot = nullptr, *moreHearts = nullptr, *top = nullptr,
                   *lose = nullptr;
};
