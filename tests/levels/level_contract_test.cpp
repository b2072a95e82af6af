/*
 * Feeds level documents, pieced together from JSON fragments in memory, to the level validator and
 * compares the messages it returns. The first test expects exact lists of messages; the second
 * looks for a telling phrase and then hands the same document to the loader, which must refuse it
 * too. The last goes through a path instead of a document. The world is shared by the whole
 * process, so the tests also check or reset what is left in it.
 */
#include "levels/level_contract.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/resources/resources.hpp"

using nlohmann::json;
using quillo::LevelContract;

namespace {

json Level(const std::string& rootComponents, const std::string& children) {
    // Both arguments are pasted unescaped between array brackets, so each must be empty or a
    // comma-separated run of JSON objects. Anything else makes the parse throw.
    return json::parse(R"({"root": {"id": 1, "name": "Level", "components": [)" + rootComponents +
                       R"(], "children": [)" + children + "]}}");
}
// The 2 is the id of kStar. A document that uses this manager without that star has a dangling
// reference and earns an extra error.
const std::string kManager = R"({"type": "LevelManager", "fields": {"l_Star": [2]}})";
const std::string kStar = R"({"id": 2, "name": "Star0", "tag": "Star", "components": [{"type": "star"}]})";
const std::string kHero = R"({"id": 3, "name": "Hero", "tag": "Player"})";
const std::string kTreasure = R"({"id": 4, "name": "Chest", "tag": "Treasure"})";

TEST(LevelContractTest, EveryBreachIsReportedWithFileAndObject) {
    struct Case {
        const char* what;
        json doc;
        // The complete list in the order reported, so a surplus message fails the case as much as
        // a missing one. An empty list means the level is accepted.
        std::vector<std::string> errors;
    };
    const std::string stars4 =
        R"({"id": 5, "name": "S1", "components": [{"type": "star"}]}, {"id": 6, "name": "S2", "components": [{"type": "star"}]},
           {"id": 7, "name": "S3", "components": [{"type": "star"}]})";
    // Each bad document breaks one rule and keeps the rest of the level valid. The four-star case,
    // for instance, adds ids 5 to 7 beside id 2, so every reference resolves and only the count is
    // wrong; the dangling case leaves kStar out because its manager lists only 42.
    const Case cases[] = {
        {"a good level", Level(kManager, kStar + "," + kHero + "," + kTreasure), {}},
        {"no LevelManager",
         Level("", kStar + "," + kHero + "," + kTreasure),
         {R"(l.json: object "Level": the root has no LevelManager)"}},
        {"four stars",
         Level(R"({"type": "LevelManager", "fields": {"l_Star": [2, 5, 6, 7]}})",
               kStar + "," + stars4 + "," + kHero + "," + kTreasure),
         {R"(l.json: object "Level": LevelManager lists 4 stars (at most 3))"}},
        {"no hero, no treasure",
         Level(kManager, kStar),
         {R"(l.json: no hero (an object tagged "Player"))",
          R"(l.json: no treasure (an object tagged "Treasure"))"}},
        {"unknown tag",
         Level(kManager,
               kStar + "," + kHero + "," + kTreasure + R"(, {"id": 9, "name": "Rock", "tag": "Grund"})"),
         {R"(l.json: object "Rock": unknown tag "Grund")"}},
        {"dangling reference",
         Level(R"({"type": "LevelManager", "fields": {"l_Star": [42]}})", kHero + "," + kTreasure),
         {R"(l.json: object "Level" (id 1): field "l_Star" of LevelManager: dangling reference to id 42)"}},
        {"off screen",
         Level(kManager,
               kStar + "," + kHero + "," + kTreasure + R"(, {"id": 9, "name": "Far", "position": [4, -1]})"),
         {R"(l.json: object "Far": at (4, -1), outside the visible area (|x| <= 2.8, |y| <= 5 around the origin))"}},
    };
    for (const auto& c : cases) {
        auto errors = LevelContract::Check(c.doc, "l.json");
        EXPECT_EQ(errors, c.errors) << c.what;
        // Counts entries not marked destroyed instead of taking the list's size, so an object that
        // is destroyed but still listed does not count as left behind.
        size_t live = 0;
        for (auto& go : qe::World::Get().objects()) live += !go->IsDestroyed();
        EXPECT_EQ(live, 0u) << c.what << ": checking leaves nothing behind";
    }
}

// Numbers that parse but would crash Box2D or the renderer: the validator names
// them, and the loader the game uses refuses the level the same way.
TEST(LevelContractTest, NumbersThatWouldCrashThePhysicsAreRefused) {
    struct Case {
        const char* object;  // one more child of a good level
        const char* said;
    };
    // JSON numbers are read as doubles, so 1e39 parses, but it is beyond the largest float (about
    // 3.4e38) and turns into inf. 1e30 and 1e20 do fit a float and are still refused for their
    // size. The points (0, 0), (1, 1), (2, 2) lie on one line, so that polygon has three corners
    // and no area.
    const Case cases[] = {
        {R"({"name": "X", "position": [1e39, 0]})", "position inf"},
        {R"({"name": "X", "scale": [0, 1]})", "scale 0"},
        {R"({"name": "X", "components": [{"type": "BoxCollider2D", "fields": {"size": [0, 1]}}]})",
         "box width 0"},
        {R"({"name": "X", "components": [{"type": "CircleCollider2D", "fields": {"radius": -1}}]})",
         "circle radius -1"},
        {R"({"name": "X", "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 1], [2, 2]]}}]})",
         "encloses no area"},
        {R"({"name": "X", "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 1]]}}]})",
         "2 points"},
        {R"({"name": "X", "components": [{"type": "EdgeCollider2D", "fields": {"points": [[0, 0], [0, 0]]}}]})",
         "coincide"},
        {R"({"name": "X", "components": [{"type": "Rigidbody2D", "fields": {"mass": 0}}, {"type": "CircleCollider2D"}]})",
         "mass 0"},
        {R"({"name": "X", "components": [{"type": "Rigidbody2D", "fields": {"velocity": [1e30, 0]}}]})",
         "velocity"},
        {R"({"name": "X", "components": [{"type": "Rigidbody2D", "fields": {"gravityScale": 1e20}}]})",
         "not a finite number of sane size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const json doc = Level(kManager, kStar + "," + kHero + "," + kTreasure + "," + c.object);
        const auto errors = LevelContract::Check(doc, "l.json");
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.said), std::string::npos) << errors.front();
        // LastError is read straight after this call, because it is shared state that has to
        // belong to the refusal of this very document.
        EXPECT_EQ(qe::Resources::Instantiate(doc, "l.json"), nullptr) << "the game refuses it too";
        EXPECT_NE(qe::Resources::LastError().find(c.said), std::string::npos) << qe::Resources::LastError();
    }
    qe::World::Get().Reset();
}

TEST(LevelContractTest, AMissingOrBrokenFileIsAnError) {
    // An unreadable path comes back as an ordinary message, prefixed with the path itself, so
    // callers handle it like any other breach.
    EXPECT_EQ(LevelContract::CheckFile("/nonexistent/level.json"),
              std::vector<std::string>{"/nonexistent/level.json: cannot open"});
}

}  // namespace
