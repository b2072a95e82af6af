/*
 * Gives the shop and skin screen tests a known starting state: an empty world, wiped prefs, the
 * shipped settings, a network override and a fixed moment on the clock. A test stores the prefs it
 * needs first and only then calls OpenShop or OpenSkinScreen, because the screens take up their
 * state while opening. After that, game time moves only through Frames and Seconds, which step the
 * world by hand.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/shop_manager.hpp"
#include "economy/skin_in_map.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"

// The real shop scene and the real map skin screen, in process, on an
// in-memory store and a set clock. Scene loads the shop asks for are recorded.
class EconomyTest : public ::testing::Test {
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
        // Throws if the file is missing or malformed, which fails the test before its body runs.
        nlohmann::json settings = nlohmann::json::parse(in);
        qe::Settings::SetForTest(settings);
        qe::Network::SetOverride(true);
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        quillo::CanvasManager::hooks() = {};
        qe::AudioSystem::Get().Init();
        loads.clear();
    }
    // The network state, clock, settings and log echo belong to the whole process, so they are
    // released here for the tests that run next in it.
    void TearDown() override {
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        qe::AudioSystem::Get().Shutdown();
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        qe::Settings::SetForTest(nlohmann::json::object());
        qe::SetLogEcho(true);
    }

    // Builds scene 2 as the game does and runs its first frame.
    quillo::ShopManager* OpenShop() {
        // Only scene 2 is really built. Any other index is noted in loads and reported as built,
        // so leaving the shop can be checked without a home or map scene.
        qe::SceneManager::SetBuilder([this](int index, const std::string& name) {
            if (index == 2) return qe::Resources::BuildScene(index, name);
            loads.push_back(index);
            return true;
        });
        qe::SceneManager::LoadScene(2);
        // LoadScene only queues the request; the builder above runs here.
        qe::SceneManager::ProcessPending();
        Frames(1);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. Callers may therefore get null and check for it themselves.
        EXPECT_NE(quillo::ShopManager::Instance, nullptr) << qe::Resources::LastError();
        return quillo::ShopManager::Instance;
    }

    // The map's skin screen prefab under a canvas, opened as its button does.
    quillo::SkinInMap* OpenSkinScreen() {
        // Built once and reused for later openings. A test that resets the world must set skinRoot
        // to null before calling again, or this branch is skipped and destroyed objects are used.
        if (!skinRoot) {
            qe::GameObject* canvas = qe::GameObject::Create("Canvas");
            canvas->AddComponent<qe::RectTransform>();
            canvas->AddComponent<qe::Canvas>();
            map = qe::GameObject::Create("SelectMap", &canvas->transform());
            map->AddComponent<qe::RectTransform>();
            skinRoot = qe::Resources::Instantiate("SkinInMap", &canvas->transform());
            EXPECT_NE(skinRoot, nullptr) << qe::Resources::LastError();
            if (!skinRoot) return nullptr;
            skinScreen = Find(skinRoot, "SkinInMap");
            // Set before the screen is switched on below, because opening hides this object and
            // back() shows it again.
            skinScreen->GetComponent<quillo::SkinInMap>()->Map.Reset(map);
        }
        skinScreen->SetActive(true);
        Frames(1);
        return skinScreen->GetComponent<quillo::SkinInMap>();
    }
    void CloseSkinScreen() {
        skinScreen->GetComponent<quillo::SkinInMap>()->back();
        Frames(1);
    }

    // Searches depth first and includes inactive objects; when a name occurs twice, the first one
    // met wins.
    static qe::GameObject* Find(qe::GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name == name) return root;
        for (qe::Transform* c : root->transform().children())
            if (qe::GameObject* f = Find(&c->gameObject(), name)) return f;
        return nullptr;
    }
    static qe::GameObject* Named(const std::string& name) {
        qe::GameObject* go = qe::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    static bool Shown(const qe::GameObject* go) { return go && go->activeInHierarchy(); }
    static std::string TextOf(const qe::Text* t) { return t ? t->text : "<none>"; }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(kFrame);
    }
    // Rounds to the nearest whole frame, so 0.1 s is int(6.5) = 6 frames and 0 s is none.
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Scene indices other than 2, in the order they were asked for.
    std::vector<int> loads;
    qe::GameObject* skinRoot = nullptr;
    qe::GameObject* skinScreen = nullptr;
    qe::GameObject* map = nullptr;
};
