/*
 * Gives each service test its own starting state and the tools to drive and inspect it. Settings
 * are changed with SetService before MakeFacade builds the wired components, Frames and Play move
 * time on, and the readers parse the event files in dir_ or search the log. The world,
 * preferences, clock, network override and settings are global to the process, so SetUp puts them
 * in a known state before a test touches them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/network.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/cloud_remote_config.hpp"
#include "services/game_services.hpp"

// A fresh world, preference store, data folder and clock per test, the
// shipped settings with per-test changes, and readers for the event files.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        // mkdtemp overwrites the six X characters in place, so it needs this writable copy.
        std::string templ = (std::filesystem::temp_directory_path() / "quillo_ads_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        qe::ServicesConfig::SetDataDir(dir_.string());
        quillo::GameServices::Reset();
        qe::Prefs::DeleteAll();
        ASSERT_TRUE(qe::Settings::Load());
        base_ = qe::Settings::Get();
        qe::Settings::SetForTest(base_);
        ASSERT_TRUE(qe::Clock::SetLocal("2024-03-01T10:00:00"));
        qe::Clock::Advance(0.5);  // mid-second, so whole seconds never hinge on rounding
        qe::Network::SetOverride(std::nullopt);
        qe::ClearLog();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        quillo::GameServices::Reset();
        qe::Prefs::DeleteAll();
        qe::ServicesConfig::SetDataDir("");
        qe::Network::SetOverride(std::nullopt);
        qe::Clock::UseSystem();
        // Last, once the world is cleared and the services no longer point at this folder.
        std::filesystem::remove_all(dir_);
    }

    // Changes one key of the services section.
    void SetService(const std::string& key, const nlohmann::json& value) {
        // Changes add up in base_ during a test, and the whole document is handed over each time.
        base_["services"][key] = value;
        qe::Settings::SetForTest(base_);
    }

    // The facade object as the first scene carries it; the components see
    // each other's fields before any of them wakes.
    template <class... Extra>
    qe::GameObject* MakeFacade(const char* name = "API") {
        // Extra components are added after the remote config and before API, in the order of the
        // template arguments.
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create(name);
        auto* logger = go->AddComponent<quillo::AnalyticsEventControler>();
        auto* remote = go->AddComponent<quillo::CloudRemoteConfig>();
        (go->AddComponent<Extra>(), ...);
        auto* api = go->AddComponent<quillo::API>();
        logger->CloudRemoteConfig.Reset(remote);
        api->EventControler.Reset(logger);
        qe::World::Get().EndAwakeBatch();
        return go;
    }
    // The facade with the analytics SDK answered (one frame).
    qe::GameObject* MakeReadyFacade() {
        qe::GameObject* go = MakeFacade();
        Frames(1);
        // EXPECT, because the ASSERT macros return without a value and this function has to return
        // the object.
        EXPECT_TRUE(quillo::AnalyticsEventControler::IsReady());
        return go;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) qe::World::Get().Step(1.0f / 60.0f);
    }
    // Moves the wall clock on by `seconds` of play, ending with one frame.
    static void Play(double seconds) {
        // The last frame supplies the missing 1/60 s: Play(10) advances 9.9833 s and then steps
        // 0.0167 s.
        qe::Clock::Advance(seconds - 1.0 / 60.0);
        Frames(1);
    }

    std::vector<nlohmann::json> Lines(const char* file) const {
        std::vector<nlohmann::json> out;
        // A file that does not exist yet gives an empty list; a line that is not JSON throws and
        // fails the test.
        std::ifstream in(dir_ / file);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> Analytics() const { return Lines("analytics.jsonl"); }
    std::vector<nlohmann::json> Attribution() const { return Lines("attribution.jsonl"); }
    // Pass the size of an earlier result as from to get just the events added since.
    std::vector<std::string> AnalyticsNames(size_t from = 0) const {
        std::vector<std::string> names;
        auto all = Analytics();
        for (size_t i = from; i < all.size(); ++i) names.push_back(all[i]["event"]);
        return names;
    }
    size_t CountEvent(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : Analytics()) n += e["event"] == name;
        return n;
    }
    static bool Logged(const std::string& part, bool error) {
        for (const auto& l : qe::LogLines())
            if (l.error == error && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The name has to exist, as operator[] on a const document does not add missing keys.
    std::string Token(const std::string& name) const { return base_["services"]["attribution_tokens"][name]; }

    std::filesystem::path dir_;
    nlohmann::json base_;
};
