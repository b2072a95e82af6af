/*
 * Checks that the portal kit's prefabs load and that the sprite names used by them and by one
 * gallery scene match pictures on disk. The test gathers the stems of the .svg files under art,
 * instantiates the prefabs, then parses the prefab and scene files as raw JSON and looks their
 * sprite names up in that set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/resources/resources.hpp"

namespace fs = std::filesystem;

namespace {

// Walks the JSON to any depth and adds the names to out, so one call covers nested child objects;
// the set drops repeats.
void SpritesOf(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "SpriteRenderer" && j.contains("fields") && j["fields"].contains("sprite"))
            out.insert(j["fields"]["sprite"].get<std::string>());
        for (const auto& [k, v] : j.items()) SpritesOf(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) SpritesOf(v, out);
    }
}

// A typo in a sprite name shows here rather than as an invisible part in a level.
TEST(PortalKit, PrefabsLoadAndEveryPictureTheyAndTheGalleryPageNameExists) {
    std::set<std::string> art;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QUILLO_ASSETS_DIR) / "art"))
        if (e.path().extension() == ".svg") art.insert(e.path().stem().string());
    qe::SetAssetRoot(QUILLO_ASSETS_DIR);
    qe::Resources::ClearCache();
    std::vector<fs::path> files;
    for (const char* p : {"Portal", "Pipe", "SpinHole", "SpringPad", "GravitySwitch", "Bubble",
                          "BubbleCreature", "FlyingLotus"}) {
        SCOPED_TRACE(p);
        qe::World::Get().Reset();
        EXPECT_NE(qe::Resources::Instantiate(p), nullptr) << qe::Resources::LastError();
        files.push_back(fs::path(QUILLO_ASSETS_DIR) / "prefabs" / (std::string(p) + ".json"));
    }
    qe::World::Get().Reset();
    files.push_back(fs::path(QUILLO_ASSETS_DIR) / "scenes" / "gallery_portals.json");
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        std::set<std::string> used;
        SpritesOf(nlohmann::json::parse(std::ifstream(f)), used);
        // Without this, a file whose layout yields no names would pass the loop below with nothing
        // checked.
        EXPECT_FALSE(used.empty());
        for (const auto& s : used) EXPECT_TRUE(art.count(s)) << "no picture \"" << s << "\"";
    }
}

}  // namespace
