/*
 * Checks how a JSON template turns into a tree of game objects: field values, references by id,
 * prefab instances with overrides, the order of hooks, the wording of errors, and the description
 * of built objects. Tests load fixture files or inline documents through Resources and then
 * inspect the resulting tree. The Recorder component writes its hook calls to a shared log, which
 * shows both the order of hooks and that a refused template ran none. The fixture clears that log,
 * the world, the cache and the engine log first, because the checks on broken templates count
 * entries in them. Those checks run from one table of faulty documents and expected message parts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/resources/resources.hpp"
#include "test_components.hpp"

using qe::GameObject;
using qe::Json;
using qe::Resources;

namespace {

// Counts by state and not by list length, since a destroyed object may stay listed until a later
// step. The refusal test checks both numbers, one before and one after stepping.
size_t LiveObjects() {
    size_t n = 0;
    for (auto& o : qe::World::Get().objects())
        if (!o->IsDestroyed()) ++n;
    return n;
}

// The name may be a path such as "Pin/Knob". A null parent or a missing child gives null, so calls
// can be nested and the caller can assert on the result.
GameObject* Child(GameObject* go, const char* name) {
    qe::Transform* t = go ? go->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Gives a test the fixture assets, an empty world and empty logs, and puts the previous asset root
// back afterwards.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = qe::AssetRoot();
        qe::SetAssetRoot(std::string(QUILLO_FIXTURES_DIR) + "/resources/assets");
        qe::World::Get().Reset();
        Resources::ClearCache();
        rt::Recorder::Log().clear();
        qe::SetLogEcho(false);
        // Old lines have to go, because the refusal test expects exactly one error line in the
        // whole log.
        qe::ClearLog();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        Resources::ClearCache();
        qe::SetAssetRoot(savedRoot_);
        qe::SetLogEcho(true);
    }
    std::string savedRoot_;
};

TEST_F(TemplateTest, ValidLevelBuildsTreeFieldsAndRefs) {
    GameObject* level = Resources::Instantiate("Levels/1");
    ASSERT_NE(level, nullptr) << Resources::LastError();
    EXPECT_TRUE(Resources::LastError().empty());
    EXPECT_EQ(level->name, "Level");
    ASSERT_EQ(level->transform().childCount(), 3);

    GameObject* pin = Child(level, "Pin");
    GameObject* chest = Child(level, "Chest");
    GameObject* knob = Child(level, "Pin/Knob");
    ASSERT_TRUE(pin && chest && knob);
    EXPECT_EQ(pin->tag, "Pin");
    EXPECT_EQ(pin->layer(), 5);
    EXPECT_FLOAT_EQ(pin->transform().localPosition().y, 2);
    EXPECT_FLOAT_EQ(pin->transform().localRotation(), 45);
    EXPECT_FLOAT_EQ(pin->transform().localScale().y, 3);
    EXPECT_FLOAT_EQ(pin->transform().localScale().z, 1);  // two-number scale keeps z at 1
    EXPECT_FLOAT_EQ(knob->transform().localPosition().z, 1);
    EXPECT_FALSE(knob->activeSelf());
    EXPECT_TRUE(pin->activeSelf());

    // Sibling component ref, list of refs with a null, forward ref to a prefab instance.
    auto* linker = level->GetComponent<rt::Linker>();
    ASSERT_NE(linker, nullptr);
    // A reference in the file names an object. A field that wants a component gets that object's
    // component of the right type, while an object field such as obj below gets the object itself.
    EXPECT_EQ(linker->target.Get(), chest->GetComponent<rt::Target>());
    ASSERT_EQ(linker->list.size(), 3u);
    EXPECT_EQ(linker->list[0].Get(), chest);
    EXPECT_EQ(linker->list[1].Get(), pin);
    // A null entry keeps its slot as an empty reference and is not dropped, so positions in the
    // list still match the file.
    EXPECT_FALSE(linker->list[2]);
    GameObject* hero = Child(level, "Hero1");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(linker->obj.Get(), hero);

    auto* mover = pin->GetComponent<rt::Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 4);
    EXPECT_EQ(mover->label, "left pin");
    EXPECT_EQ(mover->mode, rt::Mode::Run);
    EXPECT_FLOAT_EQ(mover->dir.y, -1);
    EXPECT_FLOAT_EQ(mover->tint.r, 1);
    EXPECT_FLOAT_EQ(mover->tint.g, 0);
    EXPECT_EQ(mover->stars, (std::vector<int>{5, 6}));
    EXPECT_FLOAT_EQ(mover->span.to, 2.5f);
    // References inside a record are resolved as well, not just those that stand directly in a
    // component's fields.
    EXPECT_EQ(mover->span.anchor.Get(), chest);
    EXPECT_EQ(chest->GetComponent<rt::Target>()->hp, 7);
}

TEST_F(TemplateTest, PrefabInstanceTakesInstanceAttributesOverridesAndAdditions) {
    GameObject* level = Resources::Instantiate("Levels/1");
    ASSERT_NE(level, nullptr) << Resources::LastError();
    GameObject* hero = Child(level, "Hero1");
    ASSERT_NE(hero, nullptr);
    // The instance's name and position replace the prefab root's; the rest stays.
    EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 1);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer(), 8);

    auto* h = hero->GetComponent<rt::Hero>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);  // override through the base type's name
    EXPECT_FLOAT_EQ(h->jump, 2);      // untouched prefab value

    // Refs inside the prefab use the prefab's ids; the override's ref uses the level's.
    GameObject* body = Child(hero, "Body");
    ASSERT_NE(body, nullptr);
    auto* rootLinker = hero->GetComponent<rt::Linker>();
    auto* bodyLinker = body->GetComponent<rt::Linker>();
    EXPECT_EQ(rootLinker->target.Get(), body->GetComponent<rt::Target>());
    // The override sets obj on the root's Linker, while target still holds the prefab's own link.
    // An override thus replaces the fields it names and leaves the other fields of that component
    // alone.
    EXPECT_EQ(rootLinker->obj.Get(), level);
    EXPECT_EQ(bodyLinker->target.Get(), hero->GetComponent<rt::Target>());
    EXPECT_EQ(bodyLinker->obj.Get(), hero);
    EXPECT_EQ(body->GetComponent<rt::Target>()->hp, 4);  // override below the root
    // The root has a Target too, and it keeps its own value. The override with a child path must
    // reach the child's component and not the first one of that type.
    EXPECT_EQ(hero->GetComponent<rt::Target>()->hp, 10);

    // Added component and child, with a ref to the level's string id.
    auto* extra = hero->GetComponent<rt::Mover>();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->label, "extra");
    EXPECT_EQ(extra->span.anchor.Get(), Child(level, "Pin/Knob"));
    EXPECT_NE(Child(hero, "Hat"), nullptr);
    // One child is Body from the prefab and the other is Hat from the instance, so children listed
    // by an instance are added to the prefab's and do not replace them.
    EXPECT_EQ(hero->transform().childCount(), 2);
}

TEST_F(TemplateTest, HooksRunAfterTheWholeTemplateIsReady) {
    // First refers to id 3, which appears later in the document, and Last refers to itself. The
    // last child sets no fields, so what it logs comes from its prefab.
    Json doc = Json::parse(R"({ "root": {
        "id": 1, "name": "First", "components": [ { "type": "Recorder", "fields": { "value": 1, "peer": 3 } } ],
        "children": [
          { "id": 2, "name": "Off", "components": [ { "type": "Recorder", "enabled": false, "fields": { "value": 2 } } ] },
          { "id": 3, "name": "Last", "components": [ { "type": "Target" },
                                                     { "type": "Recorder", "fields": { "value": 4, "peer": 3 } } ] },
          { "id": 4, "name": "Asleep", "active": false, "components": [ { "type": "Recorder" } ] },
          { "id": 5, "prefab": "Sleeper", "name": "Woken", "active": true } ] } })");
    GameObject* root = Resources::Instantiate(doc, "levels/hooks.json");
    ASSERT_NE(root, nullptr) << Resources::LastError();
    // The first line already knows its peer as Last, so references are resolved before the first
    // Awake. Awake and OnEnable then run back to back for one component before the next, parent
    // first and in document order. Asleep is missing because an inactive object gets no Awake, and
    // Woken is present because the instance's active flag wins over the prefab's.
    const std::vector<std::string> expected = {
        "Awake First value=1 peer=Last",  "OnEnable First",
        "Awake Off value=2 peer=none",    // disabled: awake, not enabled
        "Awake Last value=4 peer=Last",   "OnEnable Last",
        "Awake Woken value=3 peer=SleeperChild", "OnEnable Woken",
    };
    EXPECT_EQ(rt::Recorder::Log(), expected);

    rt::Recorder::Log().clear();
    qe::World::Get().Step(1.0f / 60);
    // Start waits for the first step and runs in the same order. Off has no entry because its
    // component is disabled, and Asleep has none because its object is inactive.
    EXPECT_EQ(rt::Recorder::Log(), (std::vector<std::string>{"Start First", "Start Last", "Start Woken"}));
}

// A faulty template and what its error must say. Either path or doc is set and the other is null;
// a path is used when there is one. The parts in mustContain have to appear in the message, in no
// particular order.
struct BrokenCase {
    const char* what;
    const char* path;     // a fixture file, or
    const char* doc;      // an inline document, loaded as levels/broken.json
    std::vector<std::string> mustContain;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// Combines the clean world of TemplateTest with one entry of the table as the test parameter.
class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

// Every broken doc also holds a Recorder, so a hook that ran would show.
#define LEVEL(children) \
    R"({ "root": { "id": 1, "name": "Level", "components": [ { "type": "Recorder" } ], "children": [ )" children " ] } }"

// LEVEL pastes string literals together, so its argument must be a literal too, and id 1 is
// already taken by the surrounding object. Messages name the file, then the object with its id,
// then the fault; for a fault inside a prefab the file is the prefab's, followed by the instance
// that pulled it in. List positions count from zero: in [1, true] the bad element is reported as
// [1]. An id of 1.5 is itself the fault, so that message names the object without an id.
const BrokenCase kBroken[] = {
    {"bad JSON", "Levels/bad_json", nullptr, {"levels/bad_json.json: not valid JSON: ", "line 2"}},
    {"unknown component", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Nope" } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): unknown component type "Nope")"}},
    {"unknown field", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Mover", "fields": { "sped": 2 } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "sped" of Mover: unknown field)"}},
    {"wrong field type", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Mover", "fields": { "speed": "fast" } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "speed" of Mover: expected a number)"}},
    {"unknown enum name", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Mover", "fields": { "mode": "Fly" } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "mode" of Mover: unknown enum value "Fly")"}},
    {"unknown record field", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Mover", "fields": { "span": { "size": 1 } } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "span" of Mover: unknown field "size")"}},
    {"bad element in a list of refs", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Linker", "fields": { "list": [1, true] } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "list" of Linker: [1]: expected an object id)"}},
    {"dangling ref", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Linker", "fields": { "obj": 99 } } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "obj" of Linker: dangling reference to id 99)"}},
    {"ref to an object lacking the component", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Linker", "fields": { "target": 5 } } ] },
              { "id": 5, "name": "Plain" })"),
     {R"(levels/broken.json: object "Pin" (id 4): field "target" of Linker: object 5 (Plain) lacks the referenced component)"}},
    {"duplicate id", nullptr, LEVEL(R"({ "id": 4, "name": "A" }, { "id": 4, "name": "B" })"),
     {R"(levels/broken.json: object "B" (id 4): duplicate id 4 (already used by object "A" (id 4)))"}},
    {"missing prefab", nullptr, LEVEL(R"({ "id": 7, "name": "Hero", "prefab": "Nope" })"),
     {R"(levels/broken.json: object "Hero" (id 7): prefab "Nope": prefabs/Nope.json: file not found)"}},
    {"prefab cycle", nullptr, LEVEL(R"({ "id": 7, "name": "Loop", "prefab": "CycleA" })"),
     {R"(prefabs/CycleB.json: object "A inside B" (id 2): prefab "Prefabs/CycleA" includes itself: )",
      "levels/broken.json -> prefabs/CycleA.json -> prefabs/CycleB.json -> prefabs/CycleA.json",
      R"(in prefab instance object "Loop" (id 7) of levels/broken.json)"}},
    {"prefab including itself", nullptr, LEVEL(R"({ "id": 7, "name": "Me", "prefab": "Self" })"),
     {R"(prefabs/Self.json: object "Again" (id 2): prefab "Self" includes itself: )"}},
    {"broken field inside a prefab", nullptr, LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "BadField" })"),
     {R"(prefabs/BadField.json: object "Broken" (id 1): field "speed" of Mover: expected a number)",
      R"((in prefab instance object "Inst" (id 7) of levels/broken.json))"}},
    {"override of a component the prefab lacks", nullptr,
     LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "Hero", "overrides": { "Recorder": { "value": 1 } } })"),
     {R"(levels/broken.json: object "Inst" (id 7): overrides: the prefab's root has no component "Recorder")"}},
    {"override below the root lacking the component", nullptr,
     LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "Hero", "overrides": { "Body:Mover": {} } })"),
     {R"(levels/broken.json: object "Inst" (id 7): overrides: "Body" has no component "Mover")"}},
    {"override path without such a child", nullptr,
     LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "Hero", "overrides": { "Arm:Target": {} } })"),
     {R"(levels/broken.json: object "Inst" (id 7): overrides: the prefab has no child "Arm")"}},
    {"field set twice through a base name", nullptr,
     LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "Hero",
                "overrides": { "FigureBase": { "speed": 1 }, "Hero": { "speed": 2 } } })"),
     {R"(object "Inst" (id 7): field "speed" of Hero: set twice in this file)"}},
    {"non-object child", nullptr, LEVEL("3"), {R"(levels/broken.json: object "Level" (id 1): children[0]: expected an object)"}},
    {"non-object root", nullptr, R"({ "root": [1] })", {R"(levels/broken.json: "root": expected an object)"}},
    {"top level not an object", nullptr, "[1, 2]", {"levels/broken.json: expected a JSON object at the top"}},
    {"unknown object key", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "compnents": [] })"),
     {R"(levels/broken.json: object "Pin" (id 4): unknown key "compnents")"}},
    {"layer out of range", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "layer": 40 })"),
     {R"(levels/broken.json: object "Pin" (id 4): "layer": expected an integer 0..31)"}},
    {"bad id", nullptr, LEVEL(R"({ "id": 1.5, "name": "Pin" })"),
     {R"(levels/broken.json: object "Pin": "id": expected an integer or a string)"}},
    {"component entry without a type", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "fields": {} } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): components[0]: "type": expected a component type name)"}},
    {"fields not an object", nullptr,
     LEVEL(R"({ "id": 4, "name": "Pin", "components": [ { "type": "Mover", "fields": [1] } ] })"),
     {R"(levels/broken.json: object "Pin" (id 4): component Mover: "fields": expected an object)"}},
    {"overrides not an object", nullptr, LEVEL(R"({ "id": 7, "name": "Inst", "prefab": "Hero", "overrides": [] })"),
     {R"(levels/broken.json: object "Inst" (id 7): "overrides": expected an object of component type names)"}},
    {"overrides without a prefab", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "overrides": {} })"),
     {R"(levels/broken.json: object "Pin" (id 4): "overrides" needs a "prefab")"}},
    {"rotation out of range", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "rotation": 1e300 })"),
     {R"(levels/broken.json: object "Pin" (id 4): "rotation": expected a number of degrees)"}},
    {"components not a list", nullptr, LEVEL(R"({ "id": 4, "name": "Pin", "components": {} })"),
     {R"(levels/broken.json: object "Pin" (id 4): "components": expected a list)"}},
};

TEST_P(BrokenTemplateTest, IsRefusedWithOneMessageAndLeavesNothing) {
    const BrokenCase& c = GetParam();
    // Something already in the world must survive untouched.
    GameObject* bystander = GameObject::Create("Bystander");
    // Taken after the bystander is created, so the count includes it and losing it would show as a
    // difference.
    const size_t before = LiveObjects();

    // An inline document is parsed here, before Resources sees it, so it has to be valid JSON.
    // Malformed text can be tested through a fixture file, as the first case does.
    GameObject* got = c.path ? Resources::Instantiate(c.path) : Resources::Instantiate(Json::parse(c.doc), "levels/broken.json");
    EXPECT_EQ(got, nullptr);
    const std::string err = Resources::LastError();
    for (auto& part : c.mustContain) EXPECT_NE(err.find(part), std::string::npos) << "message: " << err << "\nwants: " << part;

    EXPECT_EQ(LiveObjects(), before);
    EXPECT_FALSE(bystander->IsDestroyed());
    // GoogleTest evaluates the streamed text after a failure only, so front() is not called on an
    // empty log.
    EXPECT_TRUE(rt::Recorder::Log().empty()) << rt::Recorder::Log().front();

    // Exactly one error line, and it is the same message.
    size_t errors = 0;
    for (auto& l : qe::LogLines())
        if (l.error) {
            ++errors;
            // LastError and the log must agree word for word. A second error line, such as one for
            // a prefab and one for its instance, would break the count below.
            EXPECT_EQ(l.text, err);
        }
    EXPECT_EQ(errors, 1u);

    // A frame later nothing of it wakes or lingers.
    qe::World::Get().Step(1.0f / 60);
    EXPECT_TRUE(rt::Recorder::Log().empty());
    // This compares the length of the list itself, so after a step the discarded objects must be
    // gone from the world and not merely marked as destroyed.
    EXPECT_EQ(qe::World::Get().objects().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenTemplateTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) {
                             std::string n;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "bad JSON" becomes "bad_JSON". Two labels that differ just in
                             // punctuation would end up with the same name, which is not allowed.
                             // The cast matters because isalnum is undefined for negative values.
                             for (char ch : std::string(info.param.what)) n += std::isalnum((unsigned char)ch) ? ch : '_';
                             return n;
                         });

TEST_F(TemplateTest, ValidateReportsEveryErrorAndBuildsNothing) {
    // Four faults in three sibling objects: an unknown type and a bad field in Pin, a dangling
    // reference in Rope, and an id in Twin that Rope already uses.
    Json doc = Json::parse(LEVEL(R"(
        { "id": 4, "name": "Pin", "components": [ { "type": "Nope" }, { "type": "Mover", "fields": { "speed": "x" } } ] },
        { "id": 5, "name": "Rope", "components": [ { "type": "Linker", "fields": { "obj": 42 } } ] },
        { "id": 5, "name": "Twin" })"));
    const size_t before = LiveObjects();
    std::vector<std::string> errors;
    EXPECT_FALSE(Resources::Validate(doc, "levels/check.json", errors));
    // Unlike Instantiate, validation goes on after the first fault. The dangling reference comes
    // last although Rope stands before Twin, because references can be judged only once the ids of
    // the whole document are known.
    const std::vector<std::string> expected = {
        R"(levels/check.json: object "Pin" (id 4): unknown component type "Nope")",
        R"(levels/check.json: object "Pin" (id 4): field "speed" of Mover: expected a number)",
        R"(levels/check.json: object "Twin" (id 5): duplicate id 5 (already used by object "Rope" (id 5)))",
        R"(levels/check.json: object "Rope" (id 5): field "obj" of Linker: dangling reference to id 42)",
    };
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(LiveObjects(), before);
    qe::World::Get().Step(1.0f / 60);
    // The level's own Recorder is free of faults, so it would have logged something if validation
    // had let the tree come to life.
    EXPECT_TRUE(rt::Recorder::Log().empty());
}

TEST_F(TemplateTest, ValidateAcceptsAGoodFileWithoutWakingIt) {
    std::vector<std::string> errors;
    EXPECT_TRUE(Resources::Validate("Levels/1", errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(LiveObjects(), 0u);

    EXPECT_FALSE(Resources::Validate("Levels/bad_json", errors));
    // The list was empty before this call, so a size of 1 means one message whether Validate
    // appends or starts afresh. Text that does not parse leaves no tree in which to look for more
    // faults.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levels/bad_json.json: not valid JSON"), std::string::npos);
}

TEST_F(TemplateTest, DescribeListsRegisteredFields) {
    GameObject* level = Resources::Instantiate("Levels/1");
    ASSERT_NE(level, nullptr);
    auto* mover = Child(level, "Pin")->GetComponent<rt::Mover>();
    // The description is made from the live component, not from the file, so it reflects the
    // values after loading.
    Json d = Resources::Describe(*mover);
    EXPECT_EQ(d["type"], "Mover");
    EXPECT_EQ(d["object"], "Pin");
    // Enums are described by name, as templates write them.
    EXPECT_EQ(d["fields"]["mode"], "Run");
    EXPECT_EQ(d["fields"]["stars"], Json::parse("[5, 6]"));
    // References come out as the target's name, and this holds inside a record too, where the
    // template gave an id.
    EXPECT_EQ(d["fields"]["span"]["anchor"], "Chest");

    Json tree = Resources::DescribeObject(*level);
    ASSERT_EQ(tree["children"].size(), 3u);
    EXPECT_EQ(tree["children"][2]["name"], "Hero1");
    // Comparing the whole object proves that no other field is listed. The speed is 2.5, the value
    // set by the instance's override, and the jump is the prefab's own.
    EXPECT_EQ(tree["children"][2]["components"][0]["fields"], Json::parse(R"({ "speed": 2.5, "jump": 2.0 })"));
}

}  // namespace
