// The four playable figures: their skeleton files load, carry every animation
// and skin the game asks for, draw only art that has a source, and loop cleanly.
#include <gtest/gtest.h>

#include <cmath>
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

// One row per playable figure; the parameterised tests below run once for each.
struct FigureCase {
    const char* skeleton;
    int index;  // character index used by the game's skin keys
    int skins;  // skins per character: {3, 3, 4, 4}
    // Whether the figure needs the "faling" animation and an "umbrella" bone.
    bool glides;
};

void PrintTo(const FigureCase& f, std::ostream* os) { *os << f.skeleton; }

const FigureCase kFigures[] = {
    {"quillo", 0, 3, false},
    {"swimmer", 1, 3, false},
    {"companion", 2, 4, false},
    {"umbrella", 3, 4, true},
};

const std::vector<std::string> kEveryFigure = {"idle", "walk", "jump1", "sleep", "die", "hurt", "skill", "win"};
// Animations that must end in their starting pose. "faling" is listed for all but only checked on
// a figure that glides.
const std::set<std::string> kLooping = {"idle", "walk", "sleep", "win", "faling"};

std::vector<std::string> RequiredAnimations(const FigureCase& f) {
    auto names = kEveryFigure;
    if (f.glides) names.push_back("faling");
    return names;
}

// A file that can't be opened gives an empty string, which then fails in the caller's JSON parse
// or size search.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Stem -> SVG source, over every folder under art/characters.
const std::map<std::string, fs::path>& CharacterSvgs() {
    // Scanned once and shared by all the tests. Stems are the keys, so of two files with the same
    // stem in different folders only the one visited last is kept.
    static const std::map<std::string, fs::path> svgs = [] {
        std::map<std::string, fs::path> m;
        fs::path root = AssetPath("art/characters");
        // A missing folder gives an empty map, so the tests report absent art instead of the
        // directory iterator throwing.
        if (!fs::is_directory(root)) return m;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".svg") m[e.path().stem().string()] = e.path();
        return m;
    }();
    return svgs;
}

// The SVG's pixel size; the atlas bakes 100 px to one world unit.
bool SvgSize(const fs::path& p, float& w, float& h) {
    // Stays inside the opening svg tag and needs width before height, both as double-quoted plain
    // numbers without a unit. The whitespace required before each name keeps attributes such as
    // stroke-width from matching.
    static const std::regex size(R"re(<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)")re");
    std::smatch m;
    std::string text = ReadText(p);
    if (!std::regex_search(text, m, size)) return false;
    w = std::stof(m[1].str());
    h = std::stof(m[2].str());
    return true;
}

std::string SkinName(int i) { return "Skin" + std::to_string(i); }

class CharactersTest : public AnimTest, public ::testing::WithParamInterface<FigureCase> {
  protected:
    // A failed load is recorded here but still returns null, so each test asserts on the pointer
    // before using it.
    std::shared_ptr<const SkeletonData> LoadFigure() {
        auto d = SkeletonData::Load(GetParam().skeleton);
        EXPECT_NE(d, nullptr) << LastError();
        return d;
    }
};

// Copy of a skeleton's visible state at one moment, indexed by bone and by slot, so that samples
// from the same skeleton can be compared later.
struct PoseSample {
    std::vector<Pose2D> bones;
    std::vector<std::string> attachments;
    std::vector<Color> colors;
};

PoseSample PoseAt(Skeleton& sk, const Animation& a, float time) {
    // Starting from setup keeps the samples independent: whatever the animation doesn't key would
    // otherwise keep its value from the previous call. World transforms come last because they are
    // computed from the posed bones.
    sk.SetToSetupPose();
    a.Apply(sk, time);
    sk.UpdateWorldTransform();
    PoseSample p;
    for (auto& b : sk.bones()) p.bones.push_back(b.world);
    for (auto& s : sk.slots()) {
        p.attachments.push_back(s.attachmentName);
        p.colors.push_back(s.color);
    }
    return p;
}

}  // namespace

TEST_P(CharactersTest, LoadsCleanlyAndNamesItsFigureIndex) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    // Catches problems that are logged while the load still succeeds.
    EXPECT_EQ(ErrorCount(), 0) << LastError();
    // Reads the raw file again to compare its figure number with the index in the table.
    auto j = nlohmann::json::parse(ReadText(AssetPath(std::string("skeletons/") + GetParam().skeleton + ".json")));
    EXPECT_EQ(j["skeleton"]["figure"], GetParam().index);
    for (const char* bone : {"root", "hip", "body", "head", "arm_R1", "arm_R2", "arm_L1", "arm_L2", "leg_R", "leg_L"})
        EXPECT_GE(d->FindBone(bone), 0) << bone;
    // Works both ways: a gliding figure must have the bone and the others must not.
    EXPECT_EQ(d->FindBone("umbrella") >= 0, GetParam().glides);
}

TEST_P(CharactersTest, HasEveryAnimationTheGamePlays) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    for (const auto& name : RequiredAnimations(GetParam())) {
        const Animation* a = d->FindAnimation(name);
        ASSERT_NE(a, nullptr) << GetParam().skeleton << " lacks \"" << name << "\"";
        // Rejects placeholders: an animation needs a real length and at least one keyed bone.
        EXPECT_GT(a->duration, 0.1f) << name;
        EXPECT_FALSE(a->bones.empty()) << name << " moves no bone";
    }
    // Allows 0.45 to 0.75 s for the walk and 0.65 to 0.95 s for the skill.
    EXPECT_NEAR(d->FindAnimation("walk")->duration, 0.6f, 0.15f);
    EXPECT_NEAR(d->FindAnimation("skill")->duration, 0.8f, 0.15f);
}

TEST_P(CharactersTest, HasOneSkinPerSkinNumberPlusDefault) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->DefaultSkin(), nullptr);
    for (int i = 0; i < GetParam().skins; ++i) EXPECT_NE(d->FindSkin(SkinName(i)), nullptr) << SkinName(i);
    // Skins are numbered from 0, so a figure with 3 has Skin0 to Skin2 and Skin3 must be missing.
    // The total is then 4 with the default skin, which also rules out extra skins under other
    // names.
    EXPECT_EQ(d->FindSkin(SkinName(GetParam().skins)), nullptr);
    EXPECT_EQ(int(d->skins.size()), GetParam().skins + 1);
}

TEST_P(CharactersTest, SkinsLookDifferentFromEachOther) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    // Equal looks collapse into one set entry, so fewer entries than skins means that two skins
    // draw the same regions.
    std::set<std::vector<std::string>> looks;
    for (int i = 0; i < GetParam().skins; ++i) {
        Skeleton sk(d);
        ASSERT_TRUE(sk.SetSkin(SkinName(i)));
        sk.SetToSetupPose();
        std::vector<std::string> regions;
        // An empty slot still adds an entry, which keeps the lists aligned slot by slot.
        for (auto& s : sk.slots()) regions.push_back(s.attachment ? s.attachment->region : "");
        looks.insert(regions);
    }
    EXPECT_EQ(int(looks.size()), GetParam().skins);
}

// Every attachment a skin shows, at setup or from an animation key, resolves
// in every skin: a skin swap never leaves a hole in the figure.
TEST_P(CharactersTest, EveryNamedAttachmentResolvesInEverySkin) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    // Pairs of slot index and attachment name, gathered from the setup pose and from every
    // animation key. Empty names are left out because they show nothing and have nothing to
    // resolve.
    std::set<std::pair<int, std::string>> used;
    for (size_t i = 0; i < d->slots.size(); ++i)
        if (!d->slots[i].attachment.empty()) used.insert({int(i), d->slots[i].attachment});
    for (auto& a : d->animations)
        for (auto& tl : a.slots)
            for (auto& k : tl.attachment)
                if (!k.name.empty()) used.insert({tl.slot, k.name});
    for (int i = 0; i < GetParam().skins; ++i) {
        Skeleton sk(d);
        ASSERT_TRUE(sk.SetSkin(SkinName(i)));
        for (auto& [slot, name] : used)
            EXPECT_NE(sk.GetAttachment(slot, name), nullptr)
                << SkinName(i) << " slot " << d->slots[size_t(slot)].name << " attachment " << name;
    }
}

TEST_P(CharactersTest, EveryRegionHasAnSvgSourceDrawnAtItsWorldSize) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    const auto& svgs = CharacterSvgs();
    int checked = 0;
    for (auto& skin : d->skins)
        for (auto& slot : skin.attachments)
            for (auto& [name, att] : slot) {
                auto it = svgs.find(att.region);
                if (it == svgs.end()) {
                    // Records the failure and goes on, so one run reports every region that lacks
                    // art.
                    ADD_FAILURE() << skin.name << "/" << name << ": no SVG for region " << att.region;
                    continue;
                }
                float w = 0, h = 0;
                ASSERT_TRUE(SvgSize(it->second, w, h)) << it->second;
                // At 100 px to the unit, an attachment 0.64 wide needs an SVG 64 px wide; half a
                // pixel of rounding is allowed.
                EXPECT_NEAR(att.width * 100, w, 0.5f) << att.region;
                EXPECT_NEAR(att.height * 100, h, 0.5f) << att.region;
                ++checked;
            }
    // Guards against a pass with almost nothing compared, as would happen if the skins held no
    // attachments.
    EXPECT_GT(checked, 10);
    // Portraits aren't skeleton attachments, so they are looked up by name, for example
    // "quillo_portrait_0".
    for (int i = 0; i < GetParam().skins; ++i) {
        std::string portrait = std::string(GetParam().skeleton) + "_portrait_" + std::to_string(i);
        EXPECT_EQ(svgs.count(portrait), 1u) << portrait;
    }
}

TEST_P(CharactersTest, LoopsEndInThePoseTheyStartWith) {
    auto d = LoadFigure();
    ASSERT_NE(d, nullptr);
    Skeleton sk(d);
    // One skin is enough here, as the motion comes from the animation and not from the skin.
    ASSERT_TRUE(sk.SetSkin("Skin0"));
    for (const auto& name : RequiredAnimations(GetParam())) {
        if (!kLooping.count(name)) continue;
        const Animation* a = d->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        PoseSample start = PoseAt(sk, *a, 0);
        PoseSample end = PoseAt(sk, *a, a->duration);
        // The midpoint shows that the loop moves at all; a frozen animation would pass the
        // comparison of start and end.
        PoseSample middle = PoseAt(sk, *a, a->duration / 2);
        bool moves = false;
        for (size_t i = 0; i < start.bones.size(); ++i) {
            const Pose2D &s = start.bones[i], &e = end.bones[i], &m = middle.bones[i];
            std::string bone = name + " " + sk.bones()[i].name();
            EXPECT_NEAR(s.a, e.a, 1e-3f) << bone;
            EXPECT_NEAR(s.b, e.b, 1e-3f) << bone;
            EXPECT_NEAR(s.c, e.c, 1e-3f) << bone;
            EXPECT_NEAR(s.d, e.d, 1e-3f) << bone;
            EXPECT_NEAR(s.tx, e.tx, 1e-4f) << bone;
            EXPECT_NEAR(s.ty, e.ty, 1e-4f) << bone;
            // One bone that differs at the midpoint is enough for the whole animation to count as
            // moving.
            moves = moves || std::abs(s.tx - m.tx) > 1e-3f || std::abs(s.ty - m.ty) > 1e-3f ||
                    std::abs(s.a - m.a) > 1e-3f || std::abs(s.b - m.b) > 1e-3f;
        }
        EXPECT_TRUE(moves) << name << " stands still";
        // Compared exactly, since a different attachment at the end would make the figure visibly
        // jump when the loop restarts.
        EXPECT_EQ(start.attachments, end.attachments) << name;
        for (size_t i = 0; i < start.colors.size(); ++i) {
            EXPECT_NEAR(start.colors[i].r, end.colors[i].r, 1e-3f) << name;
            EXPECT_NEAR(start.colors[i].a, end.colors[i].a, 1e-3f) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Figures, CharactersTest, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.skeleton); });

// The showcase scene only asks the figures for skins and animations they have.
TEST_F(AnimTest, CharacterShowcaseUsesExistingSkinsAndAnimations) {
    auto scene = nlohmann::json::parse(ReadText(AssetPath("scenes/characters.json")));
    std::set<std::string> shown;
    int figures = 0;
    // Walks the object tree without recursion. The pointers refer into scene, which must not be
    // changed while they are in use.
    std::vector<const nlohmann::json*> stack;
    for (auto& o : scene["objects"]) stack.push_back(&o);
    while (!stack.empty()) {
        const nlohmann::json& o = *stack.back();
        stack.pop_back();
        // Children are queued before the component check, so an object without components still
        // has its subtree visited.
        if (o.contains("children"))
            for (auto& c : o["children"]) stack.push_back(&c);
        if (!o.contains("components")) continue;
        for (auto& c : o["components"]) {
            if (c["type"] != "SkeletonAnimation") continue;
            auto& f = c["fields"];
            // Loaded before the skin check, so skeletons shown without a skin must load as well.
            auto d = SkeletonData::Load(f["skeletonDataName"].get<std::string>());
            ASSERT_NE(d, nullptr) << f.dump();
            // The enemies' page has its own check (enemies_test.cpp); they wear no skins.
            if (!f.contains("initialSkinName")) continue;
            EXPECT_NE(d->FindSkin(f["initialSkinName"].get<std::string>()), nullptr) << f.dump();
            EXPECT_NE(d->FindAnimation(f["animationName"].get<std::string>()), nullptr) << f.dump();
            // Keys look like "quillo/Skin0"; the set drops repeats while figures counts every one.
            shown.insert(f["skeletonDataName"].get<std::string>() + "/" + f["initialSkinName"].get<std::string>());
            ++figures;
        }
    }
    int skins = 0;
    for (auto& fc : kFigures) {
        skins += fc.skins;
        for (int i = 0; i < fc.skins; ++i) EXPECT_EQ(shown.count(std::string(fc.skeleton) + "/" + SkinName(i)), 1u);
    }
    // The table adds up to 3 + 3 + 4 + 4 = 14 skins. As each was found above, an equal count means
    // that none is shown twice and no other skinned figure is in the scene.
    EXPECT_EQ(figures, skins);
}
