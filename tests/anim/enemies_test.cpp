// The enemies' skeletons: they load, carry every animation their classes
// play, draw only art that has a source at its world size, loop cleanly, and
// the showcase cycles each one through all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim_fixture.hpp"
#include "platform/anim/skeleton.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/settings.hpp"

using namespace qe;
namespace fs = std::filesystem;

namespace {

// Both lists must exist in the skeleton and be cycled in the showcase scene; the looping names
// must also end in the pose they begin with.
struct EnemyCase {
    const char* skeleton;
    std::vector<std::string> once;
    std::vector<std::string> looping;
};

// googletest finds this overload by argument lookup and prints the skeleton's name for a failed
// case instead of the struct's raw bytes.
void PrintTo(const EnemyCase& e, std::ostream* os) {
    *os << e.skeleton;
}

// Must stay above kEnemies: dynamic initialisation within one source file runs in order of
// definition, and three rows of the table copy this vector.
const std::vector<std::string> kSpiderOnce = {"attack", "chet", "xuat_hien", "tron"};

const EnemyCase kEnemies[] = {
    {"plant_snap", {"free_style", "attack", "dead"}, {"idle"}},
    {"plant_lurk", {"free_style2", "attack2", "dead2"}, {"idle2"}},
    {"spider_group", kSpiderOnce, {"idle"}},
    {"spider_one", kSpiderOnce, {"idle"}},
    {"spider_two", kSpiderOnce, {"idle"}},
    {"worm", {"freestyle", "attack", "die"}, {"idle"}},
    // The stone monster loops "freestyle" while it waits at the edge of its zone.
    {"stone_monster", {"attack", "die"}, {"idle", "freestyle", "run"}},
};

// A file that cannot be opened reads as empty text, so the failure surfaces in the caller, when
// its search or parse finds nothing.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keys are file names without folder or extension, because attachments name their region that way.
// Two files with the same stem in different subfolders would share one entry, and the one visited
// last would win.
std::map<std::string, fs::path> EnemySvgs() {
    std::map<std::string, fs::path> m;
    fs::path root = AssetPath("art/enemies");
    // The recursive iterator throws on a missing folder; an empty map instead lets the test report
    // each region it could not match.
    if (!fs::is_directory(root)) return m;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".svg") m[e.path().stem().string()] = e.path();
    return m;
}

// Needs width before height in the svg tag, both in double quotes and without a unit: width="64"
// matches, width="64px" does not. The whitespace before each name keeps stroke-width from
// matching. On false, w and h are left as they were.
bool SvgSize(const fs::path& p, float& w, float& h) {
    static const std::regex size(R"re(<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)")re");
    std::smatch m;
    std::string text = ReadText(p);
    if (!std::regex_search(text, m, size)) return false;
    w = std::stof(m[1].str());
    h = std::stof(m[2].str());
    return true;
}

class EnemySkeletonTest : public AnimTest, public ::testing::WithParamInterface<EnemyCase> {
protected:
    // ASSERT macros return void and cannot be used here, so this records the failure and hands
    // back null. Callers repeat the check with ASSERT_NE before they use the data.
    std::shared_ptr<const SkeletonData> Load() {
        auto d = SkeletonData::Load(GetParam().skeleton);
        EXPECT_NE(d, nullptr) << LastError();
        return d;
    }
};

}  // namespace

TEST_P(EnemySkeletonTest, HasEveryAnimationItsClassPlaysAndEachMoves) {
    auto d = Load();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ErrorCount(), 0) << LastError();
    std::vector<std::string> all = GetParam().once;
    all.insert(all.end(), GetParam().looping.begin(), GetParam().looping.end());
    for (const auto& name : all) {
        const Animation* a = d->FindAnimation(name);
        ASSERT_NE(a, nullptr) << GetParam().skeleton << " lacks \"" << name << "\"";
        // A name alone is not enough: a stub with no length or without bone timelines fails here.
        EXPECT_GT(a->duration, 0.3f) << name;
        EXPECT_FALSE(a->bones.empty()) << name << " moves no bone";
    }
}

TEST_P(EnemySkeletonTest, EveryRegionHasAnSvgSourceDrawnAtItsWorldSize) {
    auto d = Load();
    ASSERT_NE(d, nullptr);
    const auto svgs = EnemySvgs();
    int checked = 0;
    for (auto& skin : d->skins)
        for (auto& slot : skin.attachments)
            for (auto& [name, att] : slot) {
                auto it = svgs.find(att.region);
                if (it == svgs.end()) {
                    // A missing source is recorded and the loop goes on, so one run lists each
                    // region without art.
                    ADD_FAILURE() << name << ": no SVG for region " << att.region;
                    continue;
                }
                float w = 0, h = 0;
                ASSERT_TRUE(SvgSize(it->second, w, h)) << it->second;
                // Art is drawn at 100 pixels per world unit: an attachment 0.64 wide needs an SVG
                // 64 wide, give or take half a pixel.
                EXPECT_NEAR(att.width * 100, w, 0.5f) << att.region;
                EXPECT_NEAR(att.height * 100, h, 0.5f) << att.region;
                ++checked;
            }
    // Keeps a skeleton with few or no attachments from passing because the loops had nothing to
    // compare.
    EXPECT_GE(checked, 4);
}

TEST_P(EnemySkeletonTest, LoopsEndInThePoseTheyStartWith) {
    auto d = Load();
    ASSERT_NE(d, nullptr);
    Skeleton sk(d);
    for (const auto& name : GetParam().looping) {
        const Animation* a = d->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        // Both samples start from the setup pose, so nothing left by the first can leak into the
        // second. The world poses are copied out because the same skeleton is posed again for the
        // other time.
        auto pose = [&](float t) {
            sk.SetToSetupPose();
            a->Apply(sk, t);
            sk.UpdateWorldTransform();
            std::vector<Pose2D> out;
            for (auto& b : sk.bones()) out.push_back(b.world);
            return out;
        };
        auto start = pose(0), end = pose(a->duration);
        for (size_t i = 0; i < start.size(); ++i) {
            std::string bone = name + " " + sk.bones()[i].name();
            EXPECT_NEAR(start[i].a, end[i].a, 1e-3f) << bone;
            EXPECT_NEAR(start[i].d, end[i].d, 1e-3f) << bone;
            // At 100 pixels per unit, 1e-4 is a hundredth of a pixel, so a visible jump at the
            // loop point fails.
            EXPECT_NEAR(start[i].tx, end[i].tx, 1e-4f) << bone;
            EXPECT_NEAR(start[i].ty, end[i].ty, 1e-4f) << bone;
        }
    }
}

// The skeleton name becomes part of the test name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Enemies, EnemySkeletonTest, ::testing::ValuesIn(kEnemies),
                         [](const auto& info) { return std::string(info.param.skeleton); });

// The showcase's enemies page cycles every enemy through every animation it has.
TEST_F(AnimTest, ShowcaseCyclesEveryEnemyThroughAllItsAnimations) {
    auto scene = nlohmann::json::parse(ReadText(AssetPath("scenes/characters.json")));
    std::map<std::string, std::set<std::string>> cycled;
    // Walks the object tree without recursion. The pointers refer into scene, which must not be
    // changed while the walk runs.
    std::vector<const nlohmann::json*> stack;
    for (auto& o : scene["objects"]) stack.push_back(&o);
    while (!stack.empty()) {
        const nlohmann::json& o = *stack.back();
        stack.pop_back();
        if (o.contains("children"))
            for (auto& c : o["children"]) stack.push_back(&c);
        if (!o.contains("components")) continue;
        std::string skeleton;
        // The skeleton's name is found in a pass of its own, since the cycler may stand before the
        // SkeletonAnimation in the component list.
        for (auto& c : o["components"])
            if (c["type"] == "SkeletonAnimation") skeleton = c["fields"]["skeletonDataName"];
        for (auto& c : o["components"])
            if (c["type"] == "AnimationCycler")
                for (auto& a : c["fields"]["animations"]) cycled[skeleton].insert(a.get<std::string>());
    }
    for (const EnemyCase& e : kEnemies) {
        SCOPED_TRACE(e.skeleton);
        // Checked before cycled is indexed below, because operator[] would quietly add an empty
        // set for a missing enemy.
        ASSERT_EQ(cycled.count(e.skeleton), 1u);
        for (auto* list : {&e.once, &e.looping})
            for (const auto& name : *list) EXPECT_EQ(cycled[e.skeleton].count(name), 1u) << name;
    }
}
