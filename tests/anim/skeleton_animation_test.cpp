/*
 * Builds the demo figure as a component in the world, steps whole frames and checks what comes
 * out: quads, bone positions, track times and events. The tests set an animation on the figure's
 * state, let a step or ApplyNow carry it into the skeleton, then read the skeleton or collect
 * quads from it. Re-initialising replaces the state, so pointers to entries and handlers added
 * earlier do not carry over. A follower object is checked against the same bones, through the
 * figure's own transform.
 */
#include "platform/anim/skeleton_animation.hpp"

#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "platform/anim/bone_follower.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/type_registry.hpp"

using namespace qe;

namespace {

// Sixty of these make one second, so Frames(30) in the tests below is half a second.
constexpr float kFrame = 1.0f / 60;
// handR in the demo figure's setup pose: body (0, 0.45), armR at (0.22, 0.4) turned -80, hand 0.35 along it.
constexpr Vec2 kHand{0.22f + 0.35f * 0.17364818f, 0.85f - 0.35f * 0.98480775f};

class FigureTest : public AnimTest {
  protected:
    // The fields are filled in before Initialize(true), which builds the skeleton and state from
    // them. Setting them later has no effect on the built figure until it is initialised again, as
    // the mirroring test does with flipX.
    SkeletonAnimation* MakeFigure(Vec3 at = {}, const char* anim = "") {
        GameObject* go = GameObject::Create("figure");
        go->transform().SetLocalPosition(at);
        auto* sa = go->AddComponent<SkeletonAnimation>();
        sa->SetSkeletonDataName("demo_figure");
        sa->initialSkinName = "Skin0";
        sa->animationName = anim;
        sa->Initialize(true);
        return sa;
    }
    // Steps the whole world rather than one component, so followers and other objects run in the
    // same frames as the figure.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
    // Returns a fresh snapshot of the current pose; it does not advance or apply any animation.
    static std::vector<SkeletonQuad> Quads(const SkeletonAnimation& sa) {
        std::vector<SkeletonQuad> q;
        sa.CollectQuads(q);
        return q;
    }
};

}  // namespace

// Both arms use the same region, one behind the body and one in front, so "demo_arm" stands at
// both ends. Later tests rely on this order: index 1 is the body and index 2 the head.
TEST_F(FigureTest, QuadsFollowDrawOrderInWorldSpace) {
    SkeletonAnimation* sa = MakeFigure({2, 1, 0});
    auto q = Quads(*sa);
    ASSERT_EQ(q.size(), 4u);
    const char* order[] = {"demo_arm", "demo_body_0", "demo_head_0", "demo_arm"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(q[i].region, order[i]);
    // Body: bone at y 0.45, region centred 0.25 above it, 0.5 x 0.6.
    const Vec2 expected[] = {{1.75f, 1.4f}, {2.25f, 1.4f}, {2.25f, 2.0f}, {1.75f, 2.0f}};
    // The corners run anticlockwise from the lower left. With the figure at (2, 1) the centre is
    // (2, 1 + 0.45 + 0.25) = (2, 1.7), and half of 0.5 x 0.6 on each side gives x 1.75 to 2.25 and
    // y 1.4 to 2.0.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[1].corners[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(q[1].corners[i].y, expected[i].y, 1e-5f) << i;
    }
    EXPECT_EQ(q[1].color, (Color{1, 1, 1, 1}));
}

TEST_F(FigureTest, MirroredReinitialiseDiscardsStateAndMirrorsX) {
    SkeletonAnimation* sa = MakeFigure();
    int oldHandlerCalls = 0;
    sa->state()->onComplete.Add([&](TrackEntry*) { ++oldHandlerCalls; });
    sa->state()->SetAnimation(0, "walk", true);
    Frames(60);
    // Proves the handler was live before the rebuild; otherwise an unchanged count afterwards
    // would mean nothing.
    ASSERT_GT(oldHandlerCalls, 0);
    const int callsBefore = oldHandlerCalls;

    sa->flipX = true;
    // The flag takes effect through this rebuild, which passes it on to the new skeleton.
    sa->Initialize(true);
    // "walk" was started by a call and not named in the component, so the new state does not
    // resume it.
    EXPECT_EQ(sa->state()->GetCurrent(0), nullptr);
    EXPECT_TRUE(sa->skeleton()->flipX);
    EXPECT_NEAR(sa->skeleton()->FindBone("armL")->rotation, -100, 1e-4f);  // back in setup pose
    EXPECT_NEAR(sa->skeleton()->FindBone("handR")->WorldPosition().x, -kHand.x, 1e-5f);
    EXPECT_NEAR(sa->skeleton()->FindBone("handR")->WorldPosition().y, kHand.y, 1e-5f);
    // The body quad is the setup one mirrored: x negated, its left edge now on the right.
    const auto after = Quads(*sa);
    ASSERT_EQ(after.size(), 4u);
    // Corner 0 was the lower left at x -0.25. Mirroring negates x but keeps the corner order, so
    // it now lies at 0.25.
    EXPECT_NEAR(after[1].corners[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(after[1].corners[1].x, -0.25f, 1e-5f);
    EXPECT_NEAR(after[1].corners[0].y, 0.4f, 1e-5f);

    // Two more seconds, twice the time in which "walk" completed at least once: a surviving old
    // state would raise the count again.
    Frames(120);
    EXPECT_EQ(oldHandlerCalls, callsBefore);  // the old state and its handlers are gone

    // With an animation named in the component, re-initialising starts it afresh.
    sa->animationName = "idle";
    sa->Initialize(true);
    ASSERT_NE(sa->state()->GetCurrent(0), nullptr);
    EXPECT_EQ(sa->state()->GetCurrent(0)->animationName(), "idle");
    EXPECT_FLOAT_EQ(sa->state()->GetCurrent(0)->trackTime(), 0);
}

// The old state must outlive the event it is raising, together with the running handler and its
// entry, even though Initialize replaces it halfway through.
TEST_F(FigureTest, ReinitialiseFromInsideOwnCompletionHandler) {
    SkeletonAnimation* sa = MakeFigure();
    int completes = 0;
    sa->state()->onComplete.Add([&](TrackEntry* e) {
        ++completes;
        sa->flipX = true;
        sa->Initialize(true);  // the state raising this event is replaced under it
        sa->state()->SetAnimation(0, "win", true);
        EXPECT_EQ(e->animationName(), "skill");  // the finished entry is still readable
    });
    sa->state()->SetAnimation(0, "skill", false);
    Frames(60);
    // The handler was added to the replaced state, so loops of "win" on the new one are not
    // counted.
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(sa->skeleton()->flipX);
    ASSERT_NE(sa->state()->GetCurrent(0), nullptr);
    EXPECT_EQ(sa->state()->GetCurrent(0)->animationName(), "win");
    // The new state went on advancing in the frames left after the swap.
    EXPECT_GT(sa->state()->GetCurrent(0)->trackTime(), 0.3f);
}

TEST_F(FigureTest, UpdateAdvancesByScaledFrameTime) {
    struct Case {
        float worldScale, figureScale;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 1}, Case{0.5f, 3}, Case{0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.worldScale << " x " << c.figureScale);
        // Each case starts from an empty world and a reset clock, and the scale is set after the
        // reset so that it holds for this case.
        World::Get().Reset();
        Time::Reset();
        Time::SetTimeScale(c.worldScale);
        SkeletonAnimation* sa = MakeFigure({}, "idle");
        sa->timeScale = c.figureScale;
        Frames(30);
        // The two scales multiply: 30 frames are 0.5 s, so 0.5 x 3 gives 0.75 s and a world scale
        // of 0 gives 0. The tolerance allows for rounding over thirty additions.
        EXPECT_NEAR(sa->state()->GetCurrent(0)->trackTime(), 30 * kFrame * c.worldScale * c.figureScale,
                    1e-4f);
    }
}

TEST_F(FigureTest, ApplyNowShowsAChangeInTheSameFrame) {
    SkeletonAnimation* sa = MakeFigure();
    sa->state()->SetAnimation(0, "win", true);
    // Setting an animation does not touch the pose, so the plain head is still shown until the
    // state is applied.
    EXPECT_EQ(Quads(*sa)[2].region, "demo_head_0");
    sa->ApplyNow();
    EXPECT_EQ(Quads(*sa)[2].region, "demo_head_0_happy");

    // A skin change, slots reset and re-apply keep the animated attachment in the new skin.
    ASSERT_TRUE(sa->SetSkin("Skin1"));
    sa->skeleton()->SetSlotsToSetupPose();
    EXPECT_EQ(Quads(*sa)[2].region, "demo_head_1");
    sa->ApplyNow();
    EXPECT_EQ(Quads(*sa)[2].region, "demo_head_1_happy");
}

TEST_F(FigureTest, BoneFollowerTracksBoneThroughFigureTransform) {
    SkeletonAnimation* sa = MakeFigure({2, 1, 0});
    GameObject* hat = GameObject::Create("hat");
    hat->transform().SetLocalPosition({0, 0, 5});
    auto* f = hat->AddComponent<BoneFollower>();
    f->skeletonAnimation = sa;
    f->boneName = "handR";
    f->followScale = true;
    Frames(1);
    // The follower lands at the figure's position plus the resting hand, about (2.281, 1.505).
    EXPECT_NEAR(hat->transform().position().x, 2 + kHand.x, 1e-4f);
    EXPECT_NEAR(hat->transform().position().y, 1 + kHand.y, 1e-4f);
    EXPECT_FLOAT_EQ(hat->transform().position().z, 5);  // drawing order is the follower's own
    // Compared as a difference of angles, so that 280 would count as equal to -80.
    EXPECT_NEAR(DeltaAngle(hat->transform().rotation(), -80), 0, 1e-3f);

    // The figure moves and is mirrored by its transform: the follower goes along.
    sa->transform().SetLocalPosition({-1, 0, 0});
    sa->transform().SetLocalScale({-1, 1, 1});
    Frames(1);
    EXPECT_NEAR(hat->transform().position().x, -1 - kHand.x, 1e-4f);
    EXPECT_NEAR(hat->transform().position().y, kHand.y, 1e-4f);
    // Mirroring in x turns a direction of -80 into 180 + 80 = 260, which is -100. A rotation alone
    // cannot express a mirror, so the follower also takes a y scale of -1.
    EXPECT_NEAR(DeltaAngle(hat->transform().rotation(), -100), 0, 1e-3f);
    EXPECT_NEAR(hat->transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(hat->transform().localScale().y, -1, 1e-4f);

    // An animated bone is followed in the same frame it moves.
    sa->state()->SetAnimation(0, "skill", false);
    Frames(20);
    Vec2 hand = sa->transform().TransformPoint(sa->skeleton()->FindBone("handR")->WorldPosition());
    // Guards the two checks below: if "skill" left the hand near its resting place, a follower
    // that had stopped would pass too.
    EXPECT_GT(Vec2::Distance(hand, {-1 - kHand.x, kHand.y}), 0.1f);
    EXPECT_NEAR(hat->transform().position().x, hand.x, 1e-4f);
    EXPECT_NEAR(hat->transform().position().y, hand.y, 1e-4f);
}

TEST_F(FigureTest, BoneFollowerWithoutBoneOrFigureLogsOnceAndStays) {
    SkeletonAnimation* sa = MakeFigure();
    GameObject* hat = GameObject::Create("hat");
    hat->transform().SetLocalPosition({3, 3, 0});
    auto* f = hat->AddComponent<BoneFollower>();
    f->skeletonAnimation = sa;
    f->boneName = "tail";
    Frames(3);
    // The bone is missing in each of the three frames, but it is reported once.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_NE(LastError().find("\"tail\""), std::string::npos);
    EXPECT_EQ(hat->transform().position(), (Vec3{3, 3, 0}));

    Destroy(&sa->gameObject());
    Frames(3);
    // Losing the figure is a different problem from the missing bone, so it adds one error of its
    // own, and the hat keeps its last position.
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_EQ(hat->transform().position(), (Vec3{3, 3, 0}));
}

TEST_F(FigureTest, MissingDataLeavesAQuietFigure) {
    GameObject* go = GameObject::Create("ghost");
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->SetSkeletonDataName("no_such_figure");
    sa->Initialize(true);
    EXPECT_NE(LastError().find("no_such_figure"), std::string::npos);
    EXPECT_EQ(sa->skeleton(), nullptr);
    // The state exists even without data, so callers may use it without a null check; its calls
    // report failure through their results.
    ASSERT_NE(sa->state(), nullptr);
    EXPECT_EQ(sa->state()->SetAnimation(0, "idle", true), nullptr);
    EXPECT_FALSE(sa->SetSkin("Skin0"));
    Frames(2);
    EXPECT_TRUE(Quads(*sa).empty());
}

TEST_F(FigureTest, RegisteredWithDescribedFields) {
    const TypeInfo* sa = TypeRegistry::Get().Find("SkeletonAnimation");
    ASSERT_NE(sa, nullptr);
    for (const char* f : {"skeletonDataName", "initialSkinName", "animationName", "loop", "timeScale",
                          "sortingOrder", "flipX"})
        EXPECT_NE(sa->FindField(f), nullptr) << f;
    const TypeInfo* bf = TypeRegistry::Get().Find("BoneFollower");
    ASSERT_NE(bf, nullptr);
    for (const char* f : {"skeletonAnimation", "boneName", "followRotation", "followScale"})
        EXPECT_NE(bf->FindField(f), nullptr) << f;

    // A template sets the data name through its field, then the figure wakes with it.
    World::Get().BeginAwakeBatch();
    GameObject* go = GameObject::Create("templated");
    // The registry creates the component and the object takes it over. The cast holds because this
    // TypeInfo was looked up under the same type's name.
    auto* comp = static_cast<SkeletonAnimation*>(go->AddComponentOwned(sa->create()));
    LoadContext ctx;
    std::string err;
    ASSERT_TRUE(
        sa->FindField("skeletonDataName")->read(static_cast<Component*>(comp), "demo_figure", ctx, err));
    ASSERT_TRUE(sa->FindField("animationName")->read(static_cast<Component*>(comp), "walk", ctx, err));
    // Waking is held back until here, so the figure initialises with both fields already read.
    // Ending the batch before the reads would wake it without its data name.
    World::Get().EndAwakeBatch();
    EXPECT_EQ(comp->skeletonDataName(), "demo_figure");
    ASSERT_NE(comp->state()->GetCurrent(0), nullptr);
    EXPECT_EQ(comp->state()->GetCurrent(0)->animationName(), "walk");
    EXPECT_EQ(ErrorCount(), 0);
}
