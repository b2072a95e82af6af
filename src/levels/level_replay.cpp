#include "levels/level_replay.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "app/application.hpp"
#include "app/command_line.hpp"
#include "app/script_driver.hpp"
#include "characters/character_base.hpp"
#include "elements/traveller.hpp"
#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/services/consent_form_overlay.hpp"
#include "platform/services/network.hpp"
#include "platform/time/random.hpp"
#include "platform/time/time.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"

namespace quillo {

using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {
constexpr int kFps = 60;
// One action may not wait longer than this (an hour of game time).
constexpr int kMaxActionFrames = kFps * 3600;

int FramesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return int(std::min<double>(std::llround(seconds * kFps), kMaxActionFrames));
}

bool Active(const qe::Ref<qe::GameObject>& r) {
    qe::GameObject* go = r.Get();
    return go && go->activeSelf();
}

bool ReadDoc(const std::string& path, Json& doc, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    if (!qe::JsonReader::ParseFile(path, path, doc, &error)) return false;
    if (!doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    return true;
}

// The app started headless in the gameplay scene, with a preference store of
// its own that goes away with the session.
class Session final {
public:
    Session(const ReplayOptions& o, std::string& error, bool headless = true) {
        dir_ = o.dataDir;
        if (dir_.empty()) {
            static int runs = 0;
            dir_ = (fs::temp_directory_path() /
                    ("quillo-replay-" + std::to_string(getpid()) + "-" + std::to_string(runs++)))
                       .string();
            ownDir_ = true;
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
        qe::SceneManager::Reset();
        qe::Time::Reset();
        // The shipped files stay parsed from one replay to the next (a solver replays
        // thousands); anything provided or changed on disk is read afresh.
        qe::Resources::ClearProvidedAndChanged();
        // A replay plays as a fresh game does, whatever ran before it in this process.
        qe::Random::InitState(qe::Random::kDefaultSeed);
        CommandLine cl;
        cl.headless = headless;
        cl.drawEveryFrame = o.drawEveryFrame;
        cl.dataDir = dir_;
        // No start scene: the game starts as a player's does (the boot, then scene 3).
        cl.width = o.width;
        cl.height = o.height;
        if (!Application::Get().Init(cl)) {
            error = "the game could not start headless";
            return;
        }
        started_ = true;
        // Until then the boot plays its loading bar.
        constexpr int kBootFrames = 60 * 30;
        for (int i = 0; i < kBootFrames; ++i) {
            if (qe::SceneManager::activeSceneIndex() == 3 && CanvasManager::Instance) break;
            Application::Get().Iterate();
        }
        // The first start asks for consent once its answer arrives; the replay gives it so the
        // level takes the taps.
        for (int i = 0; i < 60 * 5; ++i) {
            if (auto* form = qe::FindObjectOfType<qe::ConsentFormOverlay>()) {
                form->Accept();
                break;
            }
            Application::Get().Iterate();
        }
        Application::Get().Iterate();
        if (!CanvasManager::Instance) error = "the gameplay scene has no CanvasManager";
    }
    ~Session() {
        if (started_) Application::Get().Shutdown();
        qe::Resources::ClearProvidedAndChanged();
        qe::Network::SetOverride(std::nullopt);
        qe::SceneManager::Reset();
        if (ownDir_) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::string dir_;
    bool ownDir_ = false;
    bool started_ = false;
};

// The level index a file plays as: its name when that is a level number
// ("12.json"), else the first level (backgrounds and analytics follow it).
int IndexOf(const std::string& levelFile) {
    const std::string stem = fs::path(levelFile).stem().string();
    if (stem.empty() || stem.size() > 4 ||
        !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    const int n = std::stoi(stem);
    return n < Keysave::totalLevel ? n : 0;
}

// Opens the level the way the map does once the game has started: half a
// second after the scene is up, the hub's own play call that removes, reloads
// and spawns "Levels/<n>" (here
// served from the given document), and the actions start once the level has
// had the settling time a player gets before touching anything.
constexpr double kSceneStartSeconds = 0.5;
constexpr double kFirstLevelSeconds = 3.0;  // at most, for a new player's first level to appear
constexpr double kSettleSeconds = 1.6;      // from the play call

qe::GameObject* SpawnLevel(const Json& doc, const std::string& levelFile, std::string& error) {
    CanvasManager* hub = CanvasManager::Instance;
    const int index = IndexOf(levelFile);
    qe::Resources::Provide("Levels/" + std::to_string(index), doc);
    // A new player's first level starts by itself once the scene is up: let it, so it cannot
    // replace the level under test later.
    for (int i = 0; i < FramesFor(kFirstLevelSeconds) && !hub->NewLevel; ++i) Application::Get().Iterate();
    for (int i = 0; i < FramesFor(kSceneStartSeconds); ++i) Application::Get().Iterate();
    // A new player's level 0 may be running already; the level under test replaces it.
    // A handle, not the address: the reloaded level may be built where the old one was.
    const qe::Ref<qe::GameObject> before(hub->NewLevel.Get());
    hub->onplayGAME(index);
    qe::GameObject* level = nullptr;
    for (int i = 0; i < FramesFor(kSettleSeconds); ++i) {
        Application::Get().Iterate();
        if (!CanvasManager::Instance) {
            error = "the hub went away";
            return nullptr;
        }
        qe::GameObject* now = hub->NewLevel.Get();
        if (!level && now && (!before || now != before.Get())) level = now;
        if (!level && i > FramesFor(0.5)) break;  // the reload waits a frame and 0.1 s at most
    }
    if (!level) error = levelFile + ": " + qe::Resources::LastError();
    return level;
}

// Plays actions frame by frame and stops at the first win or loss.
class Player final {
public:
    ReplayResult result;
    std::function<void()> afterFrame;

    bool Decided() const { return result.won || result.lost || !result.error.empty(); }
    // The level may be decided before the first action (a figure landing on the chest or in lava).
    void LookNow() { Look(); }

    void Frames(int n) {
        for (int i = 0; i < n && !Decided(); ++i) {
            Application::Get().Iterate();
            ++frames_;
            result.frames = frames_;
            result.seconds = double(frames_) / kFps;
            Look();
            if (afterFrame) afterFrame();
        }
    }

    void Act(const Json& a) {
        if (!a.is_object()) return Fail("an action must be an object: " + a.dump());
        auto& h = ScriptDriver::hooks();
        if (a.contains("wait")) {
            if (!a["wait"].is_number()) return Fail("wait takes seconds");
            Frames(FramesFor(a["wait"].get<double>()));
        } else if (a.contains("frames")) {
            if (!a["frames"].is_number_integer()) return Fail("frames takes a count");
            Frames(std::clamp(a["frames"].get<int>(), 0, kMaxActionFrames));
        } else if (a.contains("tap") || a.contains("hold")) {
            const bool hold = a.contains("hold");
            auto p = PointOf(hold ? a["hold"] : a["tap"]);
            if (!p) return;
            if (hold && a.contains("seconds") && !a["seconds"].is_number()) return Fail("hold takes seconds");
            h.pointerDown(*p);
            Frames(hold ? std::max(1, FramesFor(a.value("seconds", 0.5))) : 1);
            h.pointerUp(*p);
            Frames(1);
        } else if (a.contains("drag")) {
            // A straight drag as the driver's: pressed, moved a frame at a time, released.
            const Json& d = a["drag"];
            if (!d.is_object() || !d.contains("from") || !d.contains("by"))
                return Fail("drag takes from and by");
            const Json& by = d["by"];
            if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number())
                return Fail("drag takes by: [dx, dy]");
            if (d.contains("seconds") && !d["seconds"].is_number()) return Fail("drag takes seconds");
            auto from = PointOf(d["from"]);
            if (!from || !h.pointerMove) return Fail("pointer input is not available");
            const qe::Vec2 delta{by[0].get<float>(), by[1].get<float>()};
            const int n = std::max(2, FramesFor(d.value("seconds", 0.3)));
            h.pointerDown(*from);
            Frames(1);
            for (int i = 1; i <= n; ++i) {
                h.pointerMove(*from + delta * (float(i) / float(n)));
                Frames(1);
            }
            h.pointerUp(*from + delta);
            Frames(1);
        } else {
            Fail("unknown action " + a.dump());
        }
    }

private:
    static constexpr std::string_view kPlayer = Keysave::player, kUmbru = Keysave::umbru,
                                      kTreasure = Keysave::treasure;
    int frames_ = 0;
    // The objects with a figure on them. Figures come with their objects (templates), so the
    // list is rebuilt only when objects were created or destroyed: walking the thousands of
    // the map every frame was a tenth of a replay.
    std::vector<qe::Ref<qe::GameObject>> figures_;
    size_t seenCount_ = 0;
    uint64_t seenLast_ = 0;

    const std::vector<qe::Ref<qe::GameObject>>& Figures() {
        const auto& objects = qe::World::Get().objects();
        const uint64_t last = objects.empty() ? 0 : objects.back()->id();
        if (objects.size() == seenCount_ && last == seenLast_) return figures_;
        seenCount_ = objects.size();
        seenLast_ = last;
        figures_.clear();
        for (const auto& go : objects)
            if (!go->IsDestroyed() && go->GetComponent<CharacterBase>()) figures_.emplace_back(go.get());
        return figures_;
    }

    void Fail(const std::string& message) {
        if (result.error.empty()) result.error = message;
    }

    std::optional<qe::Vec2> PointOf(const Json& target) {
        auto& h = ScriptDriver::hooks();
        if (!h.pointerDown || !h.pointerUp || !h.screenPointOf) {
            Fail("pointer input is not available");
            return std::nullopt;
        }
        if (target.is_array() && target.size() == 2 && target[0].is_number() && target[1].is_number())
            return qe::Vec2{target[0].get<float>(), target[1].get<float>()};
        if (!target.is_string()) {
            Fail("tap and hold take an object name or [x, y]");
            return std::nullopt;
        }
        qe::GameObject* go = qe::GameObject::Find(target.get<std::string>());
        if (!go) {
            Fail("no active object named \"" + target.get<std::string>() + "\"");
            return std::nullopt;
        }
        auto p = h.screenPointOf(*go);
        if (!p) Fail("object \"" + go->name + "\" is not on screen");
        return p;
    }

    // The hub's popups decide; a hero or treasure that died decides before its
    // death animation has finished and the lose popup shows.
    void Look() {
        CanvasManager* hub = CanvasManager::Instance;
        if (!hub) return Fail("the hub went away");
        // An interstitial before the win popup (how soon depends on how long the run took): the player closes
        // it once it lets them, and the win flow goes on.
        for (qe::AdOverlay* ad : qe::FindObjectsOfType<qe::AdOverlay>())
            if (ad->kind != "banner" && ad->closable) ad->PressClose();
        if (Active(hub->WinPopup)) {
            result.won = true;
            return;
        }
        if (Active(hub->LosePopup)) {
            result.lost = true;
            return;
        }
        for (const qe::Ref<qe::GameObject>& ref : Figures()) {
            qe::GameObject* go = ref.Get();
            if (!go || go->IsDestroyed()) continue;
            const std::string_view tag = go->tag;
            if (tag != kPlayer && tag != kUmbru && tag != kTreasure) continue;
            // A companion's death hands control back; only the main character's ends the level.
            if (auto* c = go->GetComponent<CharacterBase>();
                c && !c->Alive && !c->setTreasure && (c->setChooseMainPlay || go->tag == Keysave::treasure) &&
                !Traveller::InPassage(*c)) {
                result.lost = true;
                return;
            }
        }
    }
};
}  // namespace

bool LevelReplay::ReadActions(const std::string& levelFile, const std::string& key, Json& actions,
                              std::string& error) {
    Json doc;
    if (!ReadDoc(levelFile, doc, error)) return false;
    auto it = doc.find(key);
    if (it == doc.end()) {
        error = levelFile + ": no \"" + key + "\"";
        return false;
    }
    if (!it->is_array()) {
        error = levelFile + ": \"" + key + "\" is not a list of actions";
        return false;
    }
    actions = *it;
    return true;
}

Json LevelReplay::Stretch(const Json& actions, double factor) {
    if (!actions.is_array() || !(factor > 0)) return actions;
    Json out = actions;
    for (Json& a : out) {
        if (!a.is_object()) continue;
        if (a.contains("wait") && a["wait"].is_number()) a["wait"] = a["wait"].get<double>() * factor;
        if (a.contains("frames") && a["frames"].is_number_integer())
            a["frames"] = int(std::llround(a["frames"].get<double>() * factor));
    }
    return out;
}

ReplayResult LevelReplay::Run(const std::string& levelFile, const Json& actions,
                              const ReplayOptions& options) {
    ReplayResult out;
    Json doc;
    if (!ReadDoc(levelFile, doc, out.error)) return out;
    if (!actions.is_array()) {
        out.error = "actions must be a list";
        return out;
    }
    Session session(options, out.error);
    if (!out.error.empty()) return out;
    if (!SpawnLevel(doc, levelFile, out.error)) return out;
    Player player;
    player.afterFrame = options.afterFrame;
    player.LookNow();
    for (const Json& a : actions) {
        if (player.Decided()) break;
        player.Act(a);
    }
    player.Frames(FramesFor(options.timeLimit));
    if (CanvasManager* hub = CanvasManager::Instance) player.result.stars = hub->starGetinLevel;
    for (qe::Rigidbody2D* rb : qe::PhysicsSystem::Get().bodies()) {
        const qe::Vec3 p = rb->transform().position();
        player.result.bodies.push_back({rb->gameObject().name, p.x, p.y, rb->transform().rotation()});
    }
    if (!player.result.error.empty()) {
        player.result.won = player.result.lost = false;
        qe::LogError("replay " + levelFile + ": " + player.result.error);
    }
    return player.result;
}

bool LevelReplay::Play(const std::string& levelFile, const ReplayOptions& options, std::string& error) {
    Json doc;
    if (!ReadDoc(levelFile, doc, error)) return false;
    Session session(options, error, false);
    if (!error.empty()) return false;
    Application& app = Application::Get();
    qe::Resources::Provide("Levels/" + std::to_string(IndexOf(levelFile)), doc);
    auto& h = ScriptDriver::hooks();
    // The map's Play button once the map is up, then the hub's own play call,
    // as SpawnLevel does, but on the window's clock.
    double pressedAt = -1;
    bool spawned = false;
    while (!app.quitRequested()) {
        const uint64_t frameStart = SDL_GetTicks64();
        app.Iterate();
        const double now = qe::Time::unscaledTime();
        // A new player's first level starts by itself once the consent is given: the level under
        // test replaces it, as in a replay.
        if (pressedAt < 0 && CanvasManager::Instance && CanvasManager::Instance->NewLevel) pressedAt = now;
        if (pressedAt < 0 && now > kSceneStartSeconds) {
            qe::GameObject* play = qe::GameObject::Find("PlayButton");
            std::optional<qe::Vec2> at = play && h.screenPointOf ? h.screenPointOf(*play) : std::nullopt;
            if (at && h.pointerDown && h.pointerUp) {
                h.pointerDown(*at);
                app.Iterate();
                h.pointerUp(*at);
                pressedAt = now;
            }
        } else if (pressedAt >= 0 && !spawned && now > pressedAt + kSceneStartSeconds &&
                   CanvasManager::Instance) {
            CanvasManager::Instance->onplayGAME(IndexOf(levelFile));
            spawned = true;
        }
        const uint64_t spent = SDL_GetTicks64() - frameStart;
        if (spent < 1000u / kFps) SDL_Delay(uint32_t(1000u / kFps - spent));
    }
    app.Quit();
    return true;
}

bool LevelReplay::Thumbnail(const std::string& levelFile, const std::string& pngPath,
                            const ReplayOptions& options, std::string& error) {
    Json doc;
    if (!ReadDoc(levelFile, doc, error)) return false;
    Session session(options, error);
    if (!error.empty()) return false;
    if (!SpawnLevel(doc, levelFile, error)) return false;
    Application::Get().Iterate();
    auto& shot = ScriptDriver::hooks().screenshot;
    if (!shot || !shot(pngPath)) {
        error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

}  // namespace quillo
