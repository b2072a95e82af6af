/*
 * Checks the skeleton below the component level: bone transforms, keyframe sampling, skins and
 * loading. Data comes from inline JSON, the demo figure or broken fixture files; a Skeleton made
 * from it holds the changeable pose, while the data stays shared. Applying an animation writes
 * local bone values and slots, and world positions follow once UpdateWorldTransform has run.
 * Expected values are worked out by hand, so that a change in the order of composing or
 * interpolating shows up as a wrong number.
 */
#include "platform/anim/skeleton.hpp"

#include <gtest/gtest.h>

#include "anim_fixture.hpp"

using namespace qe;

namespace {

// Values are relative to the parent bone, with the rotation in degrees, anticlockwise positive.
struct LocalPose {
    float x, y, rotation, scaleX, scaleY;
};

// Describes three bones in a row and where the last one must end up in the world; the two flips
// apply to the skeleton as a whole.
struct ChainCase {
    const char* name;
    LocalPose root, mid, tip;
    bool flipX, flipY;
    Vec2 tipPos;
    float tipRotation;
};

// In "rootScaled" the mid bone sits at (2, 0) and turns 90, and the tip's offset of 1 is doubled
// by the root, giving (2, 2). In "boneMirrored" the offset (1 + cos 30, sin 30) has its x negated
// and the angle becomes 180 - 30 = 150. A skeleton flipX must give the same result as that
// negative root scale.
const ChainCase kChains[] = {
    {"identity", {0, 0, 0, 1, 1}, {1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}, false, false, {2, 0}, 0},
    {"rootTurned", {0, 0, 90, 1, 1}, {1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}, false, false, {0, 2}, 90},
    {"midTurnedRootMoved", {1, 2, 0, 1, 1}, {1, 0, 90, 1, 1}, {1, 0, 0, 1, 1}, false, false, {2, 3}, 90},
    {"rootScaled", {0, 0, 0, 2, 2}, {1, 0, 90, 1, 1}, {1, 0, 0, 1, 1}, false, false, {2, 2}, 90},
    {"nonUniformThenTurned", {0, 0, 90, 2, 1}, {1, 0, 0, 1, 1}, {0, 0, 0, 1, 1}, false, false, {0, 2}, 90},
    {"boneMirrored",
     {0, 0, 0, -1, 1},
     {1, 0, 30, 1, 1},
     {1, 0, 0, 1, 1},
     false,
     false,
     {-1.8660254f, 0.5f},
     150},
    {"flipX", {0, 0, 0, 1, 1}, {1, 0, 30, 1, 1}, {1, 0, 0, 1, 1}, true, false, {-1.8660254f, 0.5f}, 150},
    {"flipY", {0, 0, 0, 1, 1}, {1, 0, 30, 1, 1}, {1, 0, 0, 1, 1}, false, true, {1.8660254f, -0.5f}, -30},
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class BoneChain : public AnimTest, public ::testing::WithParamInterface<ChainCase> {};

// Overwrites the local values, setup pose included. The world transform stays stale until
// UpdateWorldTransform is called.
void Pose(Bone& b, const LocalPose& p) {
    b.x = p.x;
    b.y = p.y;
    b.rotation = p.rotation;
    b.scaleX = p.scaleX;
    b.scaleY = p.scaleY;
}

}  // namespace

TEST_P(BoneChain, WorldTransformComposesParents) {
    const ChainCase& c = GetParam();
    // Each bone is listed after its parent, and the poses are set by name, so the test does not
    // depend on indices.
    Skeleton sk(Parse(R"({"bones": [{"name": "root"}, {"name": "mid", "parent": "root"},
                                    {"name": "tip", "parent": "mid"}]})"));
    Pose(*sk.FindBone("root"), c.root);
    Pose(*sk.FindBone("mid"), c.mid);
    Pose(*sk.FindBone("tip"), c.tip);
    sk.flipX = c.flipX;
    sk.flipY = c.flipY;
    // Runs after the poses and both flips are set, because the world values checked below are
    // computed here.
    sk.UpdateWorldTransform();
    const Bone& tip = *sk.FindBone("tip");
    EXPECT_NEAR(tip.WorldPosition().x, c.tipPos.x, 1e-5f);
    EXPECT_NEAR(tip.WorldPosition().y, c.tipPos.y, 1e-5f);
    EXPECT_NEAR(DeltaAngle(tip.WorldRotation(), c.tipRotation), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoneChain, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Setup rotation 10 and scale 2 show that rotations add to and scales multiply the setup pose.
const char* kKeyed = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 10, "scaleX": 2}],
  "slots": [{"name": "hand", "bone": "arm", "color": "#ffffff", "attachment": "open"}],
  "skins": {"default": {"hand": {"open": {}, "fist": {}}}},
  "animations": {
    "move": {
      "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100, "curve": "stepped"}, {"time": 2, "angle": 200}],
        "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]
      }},
      "slots": {"hand": {
        "attachment": [{"time": 0.5, "name": "fist"}, {"time": 1.5, "name": null}],
        "color": [{"time": 0, "color": [1, 1, 1, 1], "curve": "stepped"}, {"time": 1, "color": [0, 0, 0, 1]},
                  {"time": 2, "color": [1, 0, 0, 0]}]
      }}
    }
  }
})";

// One sample time and the pose expected there; an attachment without a name stands for an empty
// slot.
struct KeyCase {
    float time;
    float rotation;  // bone rotation, setup 10 included
    float scaleX;
    const char* attachment;
    Color color;
};

}  // namespace

TEST_F(AnimTest, KeyframesInterpolateLinearlyOrHoldWhenStepped) {
    auto data = Parse(kKeyed);
    const Animation& move = *data->FindAnimation("move");
    EXPECT_FLOAT_EQ(move.duration, 2.0f);  // from the last key
    // At 0.25 the rotation is 10 + 25 = 35 and the scale 2 x 1.25 = 2.5. At 1.5 the scale factor
    // is 2.5, giving 5, while the rotation stays at 10 + 100. A key already counts at its own
    // time: the fist shows at exactly 0.5, and the stepped colour turns black at exactly 1.0.
    const KeyCase cases[] = {
        {0.0f, 10, 2, "open", {1, 1, 1, 1}},  // attachment holds its first key's value before it
        {0.25f, 35, 2.5f, "open", {1, 1, 1, 1}},
        {0.5f, 60, 3, "fist", {1, 1, 1, 1}},  // stepped colour holds white
        {1.0f, 110, 4, "fist", {0, 0, 0, 1}},
        {1.5f, 110, 5, "", {0.5f, 0, 0, 0.5f}},  // stepped rotation holds 100; linear colour halfway
        {2.0f, 210, 6, "", {1, 0, 0, 0}},
        {3.0f, 210, 6, "", {1, 0, 0, 0}},  // after the last key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // A new skeleton for each sample, so a value that Apply failed to write cannot be covered
        // by the sample before it.
        Skeleton sk(data);
        move.Apply(sk, c.time);
        const Bone& arm = *sk.FindBone("arm");
        EXPECT_NEAR(arm.rotation, c.rotation, 1e-4f);
        EXPECT_NEAR(arm.scaleX, c.scaleX, 1e-4f);
        const Slot& hand = *sk.FindSlot("hand");
        EXPECT_EQ(hand.attachmentName, c.attachment);
        // The name and the resolved pointer must agree: no name, no attachment to draw.
        EXPECT_EQ(hand.attachment != nullptr, *c.attachment != 0);
        EXPECT_NEAR(hand.color.r, c.color.r, 1e-4f);
        EXPECT_NEAR(hand.color.a, c.color.a, 1e-4f);
    }
}

TEST_F(AnimTest, SkinSwapResolvesSlotAttachmentsAgain) {
    auto data = SkeletonData::Load("demo_figure");
    ASSERT_NE(data, nullptr) << LastError();
    Skeleton sk(data);
    // Returns "-" for an unknown slot as well as for an empty one, so neither case dereferences
    // null.
    auto region = [&](const char* slot) {
        const Slot* s = sk.FindSlot(slot);
        return s && s->attachment ? s->attachment->region : std::string("-");
    };
    // Without a skin only "default" attachments show.
    EXPECT_EQ(region("head"), "-");
    // Defined in "default", so it shows before a skin has been chosen.
    EXPECT_EQ(region("armL"), "demo_arm");

    ASSERT_TRUE(sk.SetSkin("Skin0"));
    EXPECT_EQ(region("head"), "demo_head_0");
    EXPECT_EQ(region("body"), "demo_body_0");

    ASSERT_TRUE(sk.SetSkin("Skin1"));
    EXPECT_EQ(region("head"), "demo_head_1");
    EXPECT_EQ(region("body"), "demo_body_1");
    EXPECT_EQ(region("armR"), "demo_arm");  // falls back to "default"

    // A failed change must leave the figure as it was, with both the skin name and the resolved
    // attachments kept.
    EXPECT_FALSE(sk.SetSkin("Skin9"));
    EXPECT_NE(LastError().find("Skin9"), std::string::npos);
    EXPECT_EQ(sk.skinName(), "Skin1");
    EXPECT_EQ(region("head"), "demo_head_1");
}

TEST_F(AnimTest, SetSlotsToSetupPoseRestoresAttachmentsAndColoursOnly) {
    auto data = Parse(kKeyed);
    Skeleton sk(data);
    data->FindAnimation("move")->Apply(sk, 1.5f);
    // At 1.5 the last attachment key is the null one, so the slot is empty and the reset below has
    // something to restore.
    ASSERT_EQ(sk.FindSlot("hand")->attachmentName, "");

    sk.SetSlotsToSetupPose();
    const Slot& hand = *sk.FindSlot("hand");
    EXPECT_EQ(hand.attachmentName, "open");
    ASSERT_NE(hand.attachment, nullptr);
    EXPECT_EQ(hand.color, (Color{1, 1, 1, 1}));
    // Rotation 110 is the setup 10 plus the held key of 100, left over from the animation.
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 110, 1e-4f);  // bones untouched

    sk.SetBonesToSetupPose();
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 10, 1e-4f);
    EXPECT_NEAR(sk.FindBone("arm")->scaleX, 2, 1e-4f);
}

TEST_F(AnimTest, LoadCachesByName) {
    auto a = SkeletonData::Load("demo_figure");
    auto b = SkeletonData::Load("demo_figure");
    ASSERT_NE(a, nullptr);
    // Compares pointers, not contents: both callers share one loaded object.
    EXPECT_EQ(a, b);
    for (const char* anim : {"idle", "walk", "skill", "win"})
        EXPECT_NE(a->FindAnimation(anim), nullptr) << anim;
    EXPECT_EQ(ErrorCount(), 0);
}

namespace {
struct BrokenCase {
    const char* file;
    const char* mentions;  // the element (or problem) the error must name
};
// The expected texts give the path to the faulty element, with list positions counted from 0, so
// "rotate[1]" is the second key.
const BrokenCase kBroken[] = {
    {"no_such_file.json", "cannot open"},
    {"broken_syntax.json", "not valid JSON"},
    {"unknown_parent.json", "bones.arm.parent"},
    {"bad_key_time.json", "animations.idle.bones.body.rotate[1].time"},
    {"descending_keys.json", "animations.blink.slots.face.color[1].time: keys must be in ascending time"},
    {"misspelt_key.json", "skins.default.face.face: unknown key \"widht\""},
    {"unknown_slot_bone.json", "slots.hat.bone: unknown bone \"head\""},
};
}  // namespace

TEST_F(AnimTest, BrokenFileGivesNullAndNamesFileAndElement) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.file);
        // Errors add up in the log, so it is cleared for each file to make the count of one below
        // meaningful.
        ClearLog();
        std::string path = std::string(QUILLO_FIXTURES_DIR) + "/anim/" + c.file;
        // Loads by path, not by name through the asset folder, so the fixtures stay apart from the
        // real skeletons.
        EXPECT_EQ(SkeletonData::LoadFile(path, "broken"), nullptr);
        ASSERT_EQ(ErrorCount(), 1);
        EXPECT_NE(LastError().find(c.file), std::string::npos) << LastError();
        EXPECT_NE(LastError().find(c.mentions), std::string::npos) << LastError();
    }
}
