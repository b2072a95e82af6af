/*
 * Feeds small hand-built level documents to the contract checker and compares the complete list of
 * errors. A good level is put together from shared fragments, and the other rows leave out or
 * change pieces of it, so the expected errors follow from that change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "play/level_contract.hpp"

using quillo::LevelContract;
using nlohmann::json;

namespace {

// Both arguments are pasted as text between square brackets, so each must be a comma-separated run
// of JSON objects without brackets of its own. The root always has id 1.
json Level(const std::string& rootComponents, const std::string& children) {
    return json::parse(R"({"root": {"id": 1, "name": "Level", "components": [)" + rootComponents +
                       R"(], "children": [)" + children + "]}}");
}
// References go by id: the 2 in l_Star is the id of kStar, so a document with this manager needs
// that star as well.
const std::string kManager = R"({"type": "LevelManager", "fields": {"l_Star": [2]}})";
const std::string kStar = R"({"id": 2, "name": "Star0", "tag": "Star", "components": [{"type": "star"}]})";
const std::string kHero = R"({"id": 3, "name": "Hero", "tag": "Player"})";
const std::string kTreasure = R"({"id": 4, "name": "Chest", "tag": "Treasure"})";

TEST(LevelContractTest, EveryBreachIsReportedWithFileAndObject) {
    struct Case {
        const char* what;
        json doc;
        std::vector<std::string> errors;
    };
    // Ids 5 to 7 are not used by the shared fragments, so the list 2, 5, 6, 7 resolves fully and
    // its length is the only breach.
    const std::string stars4 =
        R"({"id": 5, "name": "S1", "components": [{"type": "star"}]}, {"id": 6, "name": "S2", "components": [{"type": "star"}]},
           {"id": 7, "name": "S3", "components": [{"type": "star"}]})";
    const Case cases[] = {
        {"a good level", Level(kManager, kStar + "," + kHero + "," + kTreasure), {}},
        {"no LevelManager", Level("", kStar + "," + kHero + "," + kTreasure),
         {R"(l.json: object "Level": the root has no LevelManager)"}},
        {"four stars",
         Level(R"({"type": "LevelManager", "fields": {"l_Star": [2, 5, 6, 7]}})",
               kStar + "," + stars4 + "," + kHero + "," + kTreasure),
         {R"(l.json: object "Level": LevelManager lists 4 stars (at most 3))"}},
        {"no hero, no treasure", Level(kManager, kStar),
         {R"(l.json: no hero (an object tagged "Player"))", R"(l.json: no treasure (an object tagged "Treasure"))"}},
        {"unknown tag", Level(kManager, kStar + "," + kHero + "," + kTreasure + R"(, {"id": 9, "name": "Rock", "tag": "Grund"})"),
         {R"(l.json: object "Rock": unknown tag "Grund")"}},
        {"dangling reference", Level(R"({"type": "LevelManager", "fields": {"l_Star": [42]}})", kHero + "," + kTreasure),
         {R"(l.json: object "Level" (id 1): field "l_Star" of LevelManager: dangling reference to id 42)"}},
    };
    for (const auto& c : cases) {
        auto errors = LevelContract::Check(c.doc, "l.json");
        // The lists must match exactly, so an extra error or another order fails too: the missing
        // hero is reported before the missing treasure.
        EXPECT_EQ(errors, c.errors) << c.what;
        size_t live = 0;
        for (auto& go : qe::World::Get().objects()) live += !go->IsDestroyed();
        EXPECT_EQ(live, 0u) << c.what << ": checking leaves nothing behind";
    }
}

// A file that cannot be opened gives one error starting with its path, rather than an empty list
// that would pass for a good level.
TEST(LevelContractTest, AMissingOrBrokenFileIsAnError) {
    EXPECT_EQ(LevelContract::CheckFile("/nonexistent/level.json"),
              std::vector<std::string>{"/nonexistent/level.json: cannot open"});
}

}  // namespace
