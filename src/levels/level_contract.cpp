/*
 * Checks a level template without playing it and returns what it finds as messages, an empty list
 * when the level passes. CheckFile reads and parses the file, then hands the document to Check,
 * which validates it, builds it in the shared world inside an awake batch, inspects the objects
 * and destroys them again. A document that cannot be read, parsed, validated or instantiated ends
 * the check early; from there on faults are collected, so one run reports them together. Because
 * the world is shared, the batch has to be closed on both ways out once it is open.
 */
#include "levels/level_contract.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "levels/screen_contract.hpp"
#include "platform/core/json_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/resources/resources.hpp"
#include "play/level_manager.hpp"
#include "progress/keysave.hpp"

namespace quillo {

namespace {
constexpr size_t kMaxStars = 3;
// About 5.6 x 10 world units show on a 9:16 screen.
constexpr float kVisibleHalfWidth = 2.8f, kVisibleHalfHeight = 5.0f;

std::string At(const std::string& label, const qe::GameObject& go) {
    return label + ": object \"" + go.name + "\": ";
}

void Walk(qe::GameObject& go, const std::function<void(qe::GameObject&)>& f) {
    f(go);
    for (qe::Transform* c : go.transform().children()) Walk(c->gameObject(), f);
}
}  // namespace

// Exact, case-sensitive match. The array size has to equal the number of tags listed: a larger
// size would fill the rest with null pointers, which the comparison below would then read.
bool LevelContract::KnownTag(const std::string& tag) {
    static const std::array<const char*, 25> kTags = {
        "Untagged",          Keysave::player,      Keysave::umbru,  Keysave::ground,
        Keysave::lava,       Keysave::stone_hot,   Keysave::stone,  Keysave::StoneBig,
        Keysave::treasure,   Keysave::jail,        Keysave::liquid, Keysave::none,
        Keysave::star,       Keysave::Enemy,       Keysave::bomb,   Keysave::boxStoneEnemy,
        Keysave::animEndWin, Keysave::animEndLose, Keysave::snail,  Keysave::flower,
        Keysave::lotus,      Keysave::water,       Keysave::Bubble, "MainCamera",
        "EditorOnly"};
    for (const char* t : kTags)
        if (tag == t) return true;
    return false;
}

std::vector<std::string> LevelContract::CheckFile(const std::string& path) {
    std::ifstream in(path);
    // Opened just to give a missing file its own message; ParseFile reads the file again by its
    // path.
    if (!in) return {path + ": cannot open"};
    nlohmann::json doc;
    std::string err;
    if (!qe::JsonReader::ParseFile(path, path, doc, &err)) return {err};
    return Check(doc, path);
}

std::vector<std::string> LevelContract::Check(const nlohmann::json& doc, const std::string& label) {
    std::vector<std::string> errors;
    if (!qe::Resources::Validate(doc, label, errors)) return errors;

    // Build it asleep, look, and take it down again before anything wakes.
    qe::World& world = qe::World::Get();
    world.BeginAwakeBatch();
    qe::GameObject* root = qe::Resources::Instantiate(doc, label);
    if (!root) {
        world.EndAwakeBatch();
        errors.push_back(qe::Resources::LastError());
        return errors;
    }
    auto* lm = root->GetComponent<LevelManager>();
    if (!lm) {
        // No early return here: the star checks need the component, but the walk below does not,
        // so its faults are still reported.
        errors.push_back(At(label, *root) + "the root has no LevelManager");
    } else {
        if (lm->l_Star.size() > kMaxStars)
            errors.push_back(At(label, *root) + "LevelManager lists " + std::to_string(lm->l_Star.size()) +
                             " stars (at most 3)");
        for (size_t i = 0; i < lm->l_Star.size(); ++i)
            if (!lm->l_Star[i])
                errors.push_back(At(label, *root) + "star " + std::to_string(i) + " of l_Star is empty");
    }
    int heroes = 0, treasures = 0;
    // Positions are measured from the root, so a root saved away from the origin does not matter:
    // with the root at x = 1, an object at x = 3.5 counts as 2.5 and passes the 2.8 limit.
    const qe::Vec3 origin = root->transform().position();
    Walk(*root, [&](qe::GameObject& go) {
        // The hub places the root at the origin: everything must start on screen.
        const qe::Vec3 p = go.transform().position();
        const float x = p.x - origin.x, y = p.y - origin.y;
        // Written as a negated "inside" test so that a NaN coordinate, for which both comparisons
        // are false, is reported as well.
        if (!(std::fabs(x) <= kVisibleHalfWidth && std::fabs(y) <= kVisibleHalfHeight)) {
            std::ostringstream o;
            o << At(label, go) << "at (" << x << ", " << y
              << "), outside the visible area (|x| <= " << kVisibleHalfWidth
              << ", |y| <= " << kVisibleHalfHeight << " around the origin)";
            errors.push_back(o.str());
        }
        if (go.tag == Keysave::player || go.tag == Keysave::umbru) ++heroes;
        // A cage with a prisoner is a goal like the treasure.
        if (go.tag == Keysave::treasure || go.tag == Keysave::jail) ++treasures;
        if (!KnownTag(go.tag)) errors.push_back(At(label, go) + "unknown tag \"" + go.tag + "\"");
    });
    if (heroes == 0) errors.push_back(label + ": no hero (an object tagged \"Player\")");
    if (treasures == 0) errors.push_back(label + ": no treasure (an object tagged \"Treasure\")");
    for (std::string& e : ScreenContract::Check(*root, label)) errors.push_back(std::move(e));
    // Destroyed while the batch is still open, so no object is left to wake when it closes.
    // ScreenContract reads the same tree and therefore has to run before this.
    world.DestroyNow(root);
    world.EndAwakeBatch();
    world.ProcessDestroys();
    return errors;
}

}  // namespace quillo
