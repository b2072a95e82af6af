/*
 * Exercises Resources from the outside: how paths become files, how parsed documents are cached,
 * how prefabs and scenes are instantiated, and how bad files are refused. The asset root, the
 * world, the scene manager and the document cache are shared through static calls, so the base
 * fixture puts them in a known state before a test and clears up afterwards. A derived fixture
 * swaps in a scratch directory where tests can write, edit and break files. Failures come back as
 * an error string or through LastError, and counts of live objects show that a refused load leaves
 * nothing behind.
 */
#include "platform/resources/resources.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "test_components.hpp"

using qe::GameObject;
using qe::Json;
using qe::Resources;

namespace {

// Objects marked destroyed can still sit in the world's list, so they are skipped. A result of 0
// therefore means that nothing usable is left, not that the list is empty.
size_t LiveObjects() {
    size_t n = 0;
    for (auto& o : qe::World::Get().objects())
        if (!o->IsDestroyed()) ++n;
    return n;
}

class ResourcesTest : public ::testing::Test {
protected:
    // The old root must be saved before it is replaced, or TearDown would have nothing to restore.
    // Clearing the cache keeps a document parsed by an earlier test from answering for a fixture
    // file.
    void SetUp() override {
        savedRoot_ = qe::AssetRoot();
        qe::SetAssetRoot(Fixtures());
        qe::World::Get().Reset();
        qe::SceneManager::Reset();
        Resources::ClearCache();
        qe::SetLogEcho(false);
    }
    void TearDown() override {
        // An empty builder replaces the one a test may have installed, so later scene loads do not
        // run through Resources by accident.
        qe::SceneManager::SetBuilder({});
        qe::SceneManager::Reset();
        qe::World::Get().Reset();
        Resources::ClearCache();
        qe::SetAssetRoot(savedRoot_);
        qe::SetLogEcho(true);
    }
    static std::string Fixtures() { return std::string(QUILLO_FIXTURES_DIR) + "/resources/assets"; }
    std::string savedRoot_;
};

// One path as a caller would write it, with the root-relative label it should map to.
struct PathCase {
    const char* path;
    const char* label;  // "" when refused
};

TEST_F(ResourcesTest, ResourcePathsMapToFilesBelowTheAssetRoot) {
    // Known folder names match in any case and come out in lower case, while the rest keeps its
    // case: "SCENES/Map" gives "scenes/Map.json". A bare name is taken as a prefab, and an
    // extension already present is not added twice. Empty, absolute, parent-stepping, double-slash
    // and backslash paths are refused.
    const PathCase cases[] = {
        {"Levels/12", "levels/12.json"},
        {"levels/12.json", "levels/12.json"},
        {"Prefabs/Hero", "prefabs/Hero.json"},
        {"Hero", "prefabs/Hero.json"},
        {"Scenes/3", "scenes/3.json"},
        {"SCENES/Map", "scenes/Map.json"},
        {"custom/Thing", "custom/Thing.json"},
        {"", ""},
        {"../secret", ""},
        {"Levels/../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"Levels//12", ""},
        {"Levels\\12", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::LabelFor(c.path), c.label) << c.path;
        // Testing the first character of the label tells the two outcomes apart: a refused path
        // must give an empty file name, not the bare asset root.
        EXPECT_EQ(Resources::FileFor(c.path), *c.label ? Fixtures() + "/" + c.label : std::string())
            << c.path;
    }
    EXPECT_TRUE(Resources::Exists("Levels/1"));
    EXPECT_TRUE(Resources::Exists("Hero"));
    EXPECT_FALSE(Resources::Exists("Levels/999"));
    // This path would lead back to the level 1 file that was just found, so the refusal comes from
    // the form of the path and not from a missing file.
    EXPECT_FALSE(Resources::Exists("../resources/assets/levels/1"));
}

TEST_F(ResourcesTest, DocumentsAreCachedUntilCleared) {
    std::string err;
    auto a = Resources::Load("Prefabs/Hero", err);
    auto b = Resources::Load("Hero", err);
    ASSERT_NE(a, nullptr) << err;
    // Both spellings map to prefabs/Hero.json, so they must share one cache entry. Comparing the
    // handles, not the contents, is what proves that the file was not parsed twice.
    EXPECT_EQ(a, b);
    Resources::ClearCache();
    auto c = Resources::Load("Hero", err);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(a, c);
    // The first document is read after the cache was cleared, so a caller's handle has to keep it
    // alive by itself.
    EXPECT_EQ(*a, *c);
    EXPECT_EQ(Resources::Load("Levels/999", err), nullptr);
    // The message names the resolved label, with its lower-case folder and extension, not the path
    // the caller passed.
    EXPECT_EQ(err, "levels/999.json: file not found");
}

TEST_F(ResourcesTest, InstantiateUnderAParentAndAllRootsOfAScene) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    GameObject* hero = Resources::Instantiate("Hero", &holder->transform());
    ASSERT_NE(hero, nullptr) << Resources::LastError();
    EXPECT_EQ(hero->transform().parent(), &holder->transform());
    // The holder stands at x 10 and the prefab's own x is 9, so the world position is 10 + 9 = 19.
    // A prefab position taken as a world position would give 9.
    EXPECT_FLOAT_EQ(hero->transform().position().x, 19);  // prefab position is local

    std::vector<GameObject*> roots;
    ASSERT_TRUE(Resources::InstantiateAll("Scenes/Test", nullptr, roots));
    ASSERT_EQ(roots.size(), 2u);
    // A reference from one root to another resolves, so the roots of a scene share one set of ids
    // and are linked together.
    EXPECT_EQ(roots[0]->GetComponent<rt::Linker>()->obj.Get(), roots[1]);
}

TEST_F(ResourcesTest, BuildSceneServesTheSceneManager) {
    qe::SceneManager::SetBuilder(&Resources::BuildScene);
    qe::SceneManager::LoadScene(0);
    // The scene is looked at after a step, so that a load carried out at the frame boundary has
    // taken effect. The same holds for the loads below.
    qe::World::Get().Step(1.0f / 60);
    EXPECT_NE(GameObject::Find("BootCamera"), nullptr);
    ASSERT_NE(GameObject::Find("BootLogic"), nullptr);
    EXPECT_NE(GameObject::Find("BootLogic")->GetComponent<rt::Target>(), nullptr);
    EXPECT_EQ(GameObject::Find("BootLogic")->sceneIndex(), 0);

    qe::SceneManager::LoadScene(std::string("Test"));
    qe::World::Get().Step(1.0f / 60);
    // Loading the second scene must also remove the objects of the first.
    EXPECT_EQ(GameObject::Find("BootCamera"), nullptr);
    GameObject* root = GameObject::Find("TestRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<rt::Linker>()->obj.Get(), GameObject::Find("TestOther"));

    // A broken scene stays empty and says why.
    qe::SceneManager::LoadScene(5);
    qe::World::Get().Step(1.0f / 60);
    EXPECT_EQ(LiveObjects(), 0u);
    EXPECT_EQ(Resources::LastError(),
              R"(scenes/5.json: object "Broken" (id 1): field "obj" of Linker: dangling reference to id 9)");
    // Called directly instead of through the scene manager, the builder reports failure by its
    // return value and leaves the reason in LastError.
    EXPECT_FALSE(Resources::BuildScene(9, ""));
    EXPECT_EQ(Resources::LastError(), "scenes/9.json: file not found");
}

// Hostile files in a scratch asset root.
class HostileFileTest : public ResourcesTest {
protected:
    // The base version runs first so that it saves the real asset root. In the other order it
    // would save the scratch directory and then replace it with the fixtures. The process id keeps
    // test processes running side by side out of each other's files.
    void SetUp() override {
        ResourcesTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("quillo_resources_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "levels");
        qe::SetAssetRoot(dir_.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ResourcesTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it. Binary mode keeps line ends as given.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "levels" / name, std::ios::binary) << text;
    }
    std::filesystem::path dir_;
};

// A level replay's next start keeps the shipped files parsed, but never serves a stale one.
TEST_F(HostileFileTest, ClearingProvidedAndChangedKeepsOnlyUnchangedFiles) {
    Write("1.json", R"({"objects": []})");
    Write("2.json", R"({"objects": []})");
    std::string err;
    ASSERT_TRUE(Resources::Load("Levels/1", err) && Resources::Load("Levels/2", err)) << err;
    Resources::Provide("Levels/3", Json{{"objects", Json::array()}});
    // This label already has a file parsed in the cache, so the provided document has to take its
    // place until the clear.
    Resources::Provide("Levels/1", Json{{"objects", Json::array()}, {"_about", "provided"}});
    Resources::ClearProvidedAndChanged();
    const auto again = Resources::Load("Levels/1", err);
    ASSERT_TRUE(again) << err;
    EXPECT_FALSE(again->contains("_about")) << "a provided document gives way to the file again";
    // The new text is longer than the old, so the edit shows in the file size even if both writes
    // fall into the same timestamp tick.
    Write("2.json", R"({"objects": [], "_about": "edited"})");
    Resources::ClearProvidedAndChanged();
    EXPECT_EQ(Resources::Load("Levels/1", err), again) << "unchanged: the same parsed document";
    const auto reread = Resources::Load("Levels/2", err);
    ASSERT_TRUE(reread) << err;
    EXPECT_TRUE(reread->contains("_about")) << "edited on disk: read afresh";
    EXPECT_FALSE(Resources::Exists("Levels/3")) << "provided documents go";
}

TEST_F(HostileFileTest, OversizedDeepAndOddFilesAreRefused) {
    Write("huge.json", "{");
    // Growing the file gives 16777216 + 1 bytes, one past the limit, without writing them out. The
    // contents are not valid JSON either, so getting the size message shows that the size is
    // checked before parsing.
    std::filesystem::resize_file(dir_ / "levels" / "huge.json", (16u << 20) + 1);
    // The brackets balance, so this is valid JSON and must be refused for its depth alone. A
    // parser that recurses without a limit could run out of stack here.
    Write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    Write("dupkey.json", R"({ "root": { "name": "A", "name": "B" } })");
    Write("empty.json", "");
    std::filesystem::create_directories(dir_ / "levels" / "dir.json");
    const std::pair<const char*, const char*> cases[] = {
        {"Levels/huge", "levels/huge.json: file is larger than 16 MiB"},
        {"Levels/deep", "levels/deep.json: nested deeper than 128 levels"},
        {"Levels/dupkey", R"(levels/dupkey.json: not valid JSON: key "name" appears twice in one object)"},
        {"Levels/empty", "levels/empty.json: not valid JSON: "},
        {"Levels/dir", "levels/dir.json: not a regular file"},
    };
    for (auto& [path, message] : cases) {
        EXPECT_EQ(Resources::Instantiate(path), nullptr) << path;
        // Finding the message at position 0 makes this a prefix test, which leaves room for the
        // parser's own wording after "not valid JSON: ".
        EXPECT_EQ(Resources::LastError().rfind(message, 0), 0u) << Resources::LastError();
    }
    EXPECT_EQ(LiveObjects(), 0u);
}

TEST_F(HostileFileTest, DeepObjectTreesAndPrefabFloodsStopCleanly) {
    // A tree nested past the depth limit, given as a document.
    Json leaf = Json::object();
    // Each turn adds two levels of JSON, an object and its children array, so 100 turns add about
    // 200 levels and pass the limit of 128.
    for (int i = 0; i < 100; ++i) leaf = Json{{"name", "n"}, {"children", Json::array({leaf})}};
    EXPECT_EQ(Resources::Instantiate(Json{{"root", leaf}}, "levels/tree.json"), nullptr);
    EXPECT_EQ(Resources::LastError(), "levels/tree.json: nested deeper than 128 levels");

    // Each prefab holds ten of the next: ten to the sixth objects if unchecked.
    std::filesystem::create_directories(dir_ / "prefabs");
    // The chain is six files long and has no cycle, so neither the depth limit nor the check for
    // self-inclusion can stop it. The count of objects has to.
    for (int level = 0; level < 6; ++level) {
        Json kids = Json::array();
        for (int k = 0; k < 10; ++k)
            kids.push_back(level < 5 ? Json{{"prefab", "P" + std::to_string(level + 1)}} : Json::object());
        std::ofstream(dir_ / "prefabs" / ("P" + std::to_string(level) + ".json"))
            << Json{{"root", {{"children", kids}}}}.dump();
    }
    EXPECT_EQ(Resources::Instantiate("P0"), nullptr);
    EXPECT_NE(Resources::LastError().find("more than 100000 objects"), std::string::npos)
        << Resources::LastError();
    EXPECT_EQ(LiveObjects(), 0u);
}

}  // namespace
