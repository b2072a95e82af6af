/*
 * Checks eases and tweens by running the world in fixed steps of 1/60 s and comparing positions,
 * frame counts and callback counts with worked values. The Tweens helpers create a tween, the
 * shared TweenManager holds it and World::Step advances it; a test either counts frames or jumps
 * with Goto to a chosen time. A TweenPtr may still be asked about its state after the tween has
 * ended, which is how the tests see kills and completions. Clean resets world and time before and
 * after the TweenTest cases, so nothing active carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/tween/tweens.hpp"

namespace {

using qe::Ease;
using qe::GameObject;
using qe::LoopType;
using qe::TweenManager;
using qe::TweenPtr;
using qe::Vec3;
namespace Tweens = qe::Tweens;

// A duration in seconds times 60 gives the frame count a test expects, so 1.2 s is 72 frames.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        TweenManager::Get();
        qe::World::Get().Reset();
        // One test leaves the time scale at 2, which would make tweens in later tests run twice as
        // fast.
        qe::Time::Reset();
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) qe::World::Get().Step(kFrame);
    }
    // Frames until the tween is no longer active (or cap).
    static int RunToEnd(const TweenPtr& t, int cap = 2000) {
        int frames = 0;
        // A paused or endlessly looping tween stays active, so the cap of 2000 frames, about 33 s,
        // keeps a broken test from hanging. An ended tween gives 0.
        while (t->IsActive() && frames < cap) {
            Step();
            ++frames;
        }
        return frames;
    }
    static GameObject* Make(const char* name, Vec3 pos = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        return go;
    }
};

// An empty component, used as a target that belongs to an object but is not the object itself.
struct Probe : qe::Component {};

// ---- eases ----

struct EaseCase {
    Ease ease;
    const char* name;
    float atQuarter;
    float atHalf;
};

TEST(Ease, ValuesAtKeyPoints) {
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375 and InOutQuad is 2 * 0.25 * 0.25 = 0.125.
    // OutBack is already above 1 at the half.
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.25f, 0.5f},
        {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
        {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
        {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
        {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
        {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
        {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
        {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, since a tween has to land on its end value; the points
        // between allow for rounding.
        EXPECT_EQ(qe::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(qe::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(qe::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(qe::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Out of range input is clamped, never extrapolated.
        EXPECT_EQ(qe::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(qe::Evaluate(c.ease, 1.5f), 1.0f);
        // Names are registered in enum order, so scene data can name eases.
        EXPECT_STREQ(qe::EnumNames<Ease>::names[size_t(c.ease)], c.name);
    }
}

TEST(Ease, OnlyOutBackOvershoots) {
    // Walks the registered names, so an ease added to the enum and its names is covered without a
    // change here.
    for (int e = 0; e < int(qe::EnumNames<Ease>::names.size()); ++e) {
        float peak = 0, prev = 0;
        bool monotonic = true;
        for (int i = 1; i < 100; ++i) {
            float v = qe::Evaluate(Ease(e), float(i) / 100.0f);
            peak = std::max(peak, v);
            monotonic = monotonic && v >= prev;
            prev = v;
        }
        SCOPED_TRACE(qe::EnumNames<Ease>::names[size_t(e)]);
        if (Ease(e) == Ease::OutBack) {
            // OutBack peaks at about 1.10, near 0.58 of the way, then falls back to 1.
            EXPECT_GT(peak, 1.05f);
            EXPECT_LT(peak, 1.11f);
        } else {
            EXPECT_LE(peak, 1.0f);
            EXPECT_TRUE(monotonic);
        }
    }
}

TEST(Ease, ReadFromSceneDataByName) {
    qe::LoadContext ctx;
    std::string err;
    Ease e = Ease::Linear;
    ASSERT_TRUE(qe::FieldCodec<Ease>::Read(qe::Json("InOutSine"), e, ctx, err)) << err;
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_FALSE(qe::FieldCodec<Ease>::Read(qe::Json("Bouncy"), e, ctx, err));
    EXPECT_NE(err.find("Bouncy"), std::string::npos);
    // A failed read leaves the target alone: e still holds the value from the read above.
    EXPECT_EQ(e, Ease::InOutSine);
}

// ---- transform tweens ----

struct EndCase {
    const char* name;
    // build starts the tween under test and read returns the property it drives as a Vec3; a
    // rotation goes into x so that one comparison serves for all cases.
    std::function<TweenPtr(qe::Transform&)> build;
    std::function<Vec3(const qe::Transform&)> read;
    Vec3 end;
};

TEST_F(TweenTest, ReachesExactEndOnCompletingFrameAndCompletesOnce) {
    // Values such as 0.3 have no exact binary form, so start + (end - start) can miss the end by a
    // bit. The == checks below need the tween to write the end value itself.
    const EndCase cases[] = {
        {"Move",
         [](qe::Transform& t) {
             return Tweens::Move(t, {0.3f, -0.7f, 0.1f}, 1.0f);
         },
         [](const qe::Transform& t) { return t.position(); },
         {0.3f, -0.7f, 0.1f}},
        {"MoveX",
         [](qe::Transform& t) { return Tweens::MoveX(t, -2.3f, 1.0f); },
         [](const qe::Transform& t) { return t.position(); },
         {-2.3f, 0.2f, 0}},
        {"LocalMove",
         [](qe::Transform& t) {
             return Tweens::LocalMove(t, {1.1f, 0.9f, 0}, 1.0f);
         },
         [](const qe::Transform& t) { return t.localPosition(); },
         {1.1f, 0.9f, 0}},
        {"Scale",
         [](qe::Transform& t) {
             return Tweens::Scale(t, {0.3f, 1.7f, 1}, 1.0f);
         },
         [](const qe::Transform& t) { return t.localScale(); },
         {0.3f, 1.7f, 1}},
        {"Rotate",
         [](qe::Transform& t) { return Tweens::Rotate(t, 123.4f, 1.0f); },
         [](const qe::Transform& t) {
             return Vec3{t.rotation(), 0, 0};
         },
         {123.4f, 0, 0}},
        {"OutBackMove",
         [](qe::Transform& t) {
             return Tweens::Move(t, {2.0f, 0.2f, 0}, 1.0f)->SetEase(Ease::OutBack);
         },
         [](const qe::Transform& t) { return t.position(); },
         {2.0f, 0.2f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        GameObject* go = Make("target", {0.1f, 0.2f, 0});
        // MoveX has a y of 0.2 to preserve, and Rotate sets out from 15 degrees rather than zero.
        go->transform().SetLocalRotation(15.0f);
        std::vector<Vec3> seen;
        Vec3 atComplete{-99, -99, -99};
        int completes = 0;
        qe::Transform& tr = go->transform();
        TweenPtr t = c.build(tr)->OnUpdate([&] { seen.push_back(c.read(tr)); })->OnComplete([&] {
            ++completes;
            atComplete = c.read(tr);
        });
        EXPECT_EQ(t->ease(), c.name == std::string("OutBackMove") ? Ease::OutBack : Ease::OutQuad);
        EXPECT_EQ(RunToEnd(t), 60);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(atComplete, c.end);
        EXPECT_EQ(seen.back(), c.end);
        // The last update sees the end and the one before does not, so the end is reached on the
        // completing frame and not earlier.
        EXPECT_NE(seen[seen.size() - 2], c.end);
        Step(30);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(c.read(tr), c.end);
        EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    }
}

struct TurnCase {
    float from, to;
};

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    // 350 to 10 is +20 through zero, not -340; 170 to -170 is also +20, and -90 to 80 stays a
    // plain +170.
    const TurnCase cases[] = {{350, 10}, {10, 350}, {170, -170}, {-90, 80}, {0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Clean();
        GameObject* go = Make("wheel");
        go->transform().SetRotation(c.from);
        float prev = c.from, travelled = 0;
        TweenPtr t = Tweens::Rotate(go->transform(), c.to, 1.0f)->SetEase(Ease::Linear)->OnUpdate([&] {
            float r = go->transform().rotation();
            // Summing the size of the steps measures the way travelled: the long way from 350 to
            // 10 would add up to 340. DeltaAngle keeps a wrap at 360 from counting as a jump.
            travelled += std::fabs(qe::DeltaAngle(prev, r));
            prev = r;
        });
        RunToEnd(t);
        EXPECT_NEAR(travelled, std::fabs(qe::DeltaAngle(c.from, c.to)), 1e-2f);
        EXPECT_EQ(go->transform().rotation(), c.to);
    }
}

TEST_F(TweenTest, RotateFrom350To10PassesThroughZero) {
    GameObject* go = Make("wheel");
    go->transform().SetRotation(350);
    TweenPtr t = Tweens::Rotate(go->transform(), 10, 1.0f)->SetEase(Ease::Linear)->SetAutoKill(false);
    // Half of the 20 degrees from 350 is 360, read as 0. A quarter is 355, read as -5, and shows
    // that Goto may also move back.
    t->Goto(0.5f);
    EXPECT_NEAR(qe::DeltaAngle(0, go->transform().rotation()), 0.0f, 1e-3f);
    t->Goto(0.25f);
    EXPECT_NEAR(qe::DeltaAngle(0, go->transform().rotation()), -5.0f, 1e-3f);
}

struct JumpCase {
    Vec3 start, end;
    float height;
    int jumps;
};

TEST_F(TweenTest, JumpPeaksAboveTheLineAtMidHopAndLandsOnTheEnd) {
    const JumpCase cases[] = {
        {{0, 0, 0}, {4, 0, 0}, 2.0f, 2},
        {{-1, 1, 0}, {3, 3, 0}, 0.5f, 3},
        {{0, 0, 0}, {0, -2, 0}, 1.0f, 1},
    };
    const float dur = 1.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jumps);
        Clean();
        GameObject* go = Make("hopper", c.start);
        TweenPtr t = Tweens::Jump(go->transform(), c.end, c.height, c.jumps, dur)->SetEase(Ease::Linear);
        for (int k = 0; k < c.jumps; ++k) {
            // With 2 jumps the hops peak at 0.25 and 0.75 of the duration, 0.3 s and 0.9 s. At the
            // first peak the straight line is at x = 1, y = 0, so the hopper is expected at height
            // 2.
            const float mid = (float(k) + 0.5f) / float(c.jumps);
            t->Goto(mid * dur);
            Vec3 line = Vec3::Lerp(c.start, c.end, mid);
            EXPECT_NEAR(go->transform().position().x, line.x, 1e-4f);
            EXPECT_NEAR(go->transform().position().y, line.y + c.height, 1e-4f);
            if (k > 0) {  // touches down between hops
                const float land = float(k) / float(c.jumps);
                t->Goto(land * dur);
                EXPECT_NEAR(go->transform().position().y, Vec3::Lerp(c.start, c.end, land).y, 1e-4f);
            }
        }
        t->Goto(0);
        float highest = -1e9f;
        t->OnUpdate([&] {
            Vec3 p = go->transform().position();
            // The line's height at this moment; dividing elapsed by duration works because the
            // ease is linear. For a jump from y 1 to 3 the height counts from that slope, not from
            // the ground.
            float lineY = c.start.y + (c.end.y - c.start.y) * (t->Elapsed() / dur);
            highest = std::max(highest, p.y - lineY);
        });
        RunToEnd(t);
        EXPECT_EQ(go->transform().position(), c.end);
        EXPECT_NEAR(highest, c.height, 0.02f);
    }
}

TEST_F(TweenTest, PathPassesThroughInteriorPointsAtConstantSpeed) {
    GameObject* go = Make("walker", {0, 0, 0});
    const std::vector<Vec3> pts = {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}};  // lengths 1, 1, 2
    // The path starts at the walker's own position, which is not in pts. Four units in 4 s make 1
    // unit/s, so at 3 s it is one unit into the last leg, at (2, 1).
    TweenPtr t = Tweens::Path(go->transform(), pts, 4.0f)->SetEase(Ease::Linear);
    struct {
        float time;
        Vec3 at;
    } probes[] = {{1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {2, 1, 0}}, {0.5f, {0.5f, 0, 0}}, {1.5f, {1, 0.5f, 0}}};
    for (auto& p : probes) {
        t->Goto(p.time);
        EXPECT_NEAR(Vec3::Distance(go->transform().position(), p.at), 0.0f, 1e-5f) << p.time;
    }
    t->Goto(0);
    std::vector<float> nearest(pts.size(), 1e9f);
    t->OnUpdate([&] {
        for (size_t i = 0; i < pts.size(); ++i)
            nearest[i] = std::min(nearest[i], Vec3::Distance(go->transform().position(), pts[i]));
    });
    RunToEnd(t);
    EXPECT_EQ(go->transform().position(), pts.back());
    // Speed is 1 unit/s, so some frame comes within one frame's travel of each point.
    for (float d : nearest) EXPECT_LE(d, kFrame + 1e-4f);
}

TEST_F(TweenTest, DelayHoldsAndStartValuesAreReadWhenTheTweenStarts) {
    GameObject* go = Make("late", {0, 0, 0});
    std::vector<Vec3> seen;
    TweenPtr t =
        Tweens::Move(go->transform(), {5, 2, 0}, 1.0f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnUpdate([&] {
            seen.push_back(go->transform().position());
        });
    Step(10);
    // The new x equals the target x, so x has to stay 5 throughout. A start read at creation would
    // begin at 0 and slide to 5.
    go->transform().SetPosition({5, 0, 0});  // moved by the game during the delay
    Step(19);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(t->Elapsed(), 0.0f);
    EXPECT_TRUE(t->IsPlaying());
    // 0.5 s of delay and 1 s of movement make 90 frames, give or take one for rounding.
    int frames = 29 + RunToEnd(t);
    EXPECT_NEAR(frames, 90, 1);
    ASSERT_FALSE(seen.empty());
    for (const Vec3& p : seen) EXPECT_EQ(p.x, 5.0f);
    // The first step covers about 2/60 = 0.03, so the movement begins at y 0 and not partway.
    EXPECT_LT(seen.front().y, 0.1f);
    EXPECT_EQ(seen.back(), Vec3(5, 2, 0));
}

TEST_F(TweenTest, UnscaledRunsWhilePausedAndScaledFreezes) {
    GameObject* a = Make("scaled");
    GameObject* b = Make("unscaled");
    TweenPtr scaled = Tweens::Move(a->transform(), {1, 0, 0}, 1.0f);
    TweenPtr unscaled = Tweens::Move(b->transform(), {1, 0, 0}, 1.0f)->SetUnscaled(true);
    // The world keeps stepping at scale 0; game time alone stands still.
    qe::Time::SetTimeScale(0);
    Step(60);
    EXPECT_FALSE(unscaled->IsActive());
    EXPECT_EQ(b->transform().position(), Vec3(1, 0, 0));
    EXPECT_TRUE(scaled->IsActive());
    EXPECT_EQ(scaled->Elapsed(), 0.0f);
    EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
    qe::Time::SetTimeScale(2);
    EXPECT_NEAR(RunToEnd(scaled), 30, 1);
    EXPECT_EQ(a->transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, PlayBackwardsReturnsToStartAndFiresRewind) {
    GameObject* go = Make("door", {0, 1, 0});
    int rewinds = 0, completes = 0;
    TweenPtr t = Tweens::Move(go->transform(), {2, 1, 0}, 1.0f)
                     ->SetEase(Ease::Linear)
                     ->SetAutoKill(false)
                     ->OnRewind([&] { ++rewinds; })
                     ->OnComplete([&] { ++completes; });
    Step(30);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f);
    // From halfway, the way back takes as long as the way out did, 30 frames.
    t->PlayBackwards();
    int frames = 0;
    while (rewinds == 0 && frames < 200) Step(), ++frames;
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(go->transform().position(), Vec3(0, 1, 0));
    // Arriving at the start is a rewind, not a completion. The kept tween stops there but stays
    // active, so it can be played again.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    Step(10);
    EXPECT_EQ(rewinds, 1);

    // From the finished end back again: a kept tween can be replayed both ways.
    t->PlayForward();
    Step(61);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(go->transform().position(), Vec3(2, 1, 0));
    EXPECT_TRUE(t->IsActive());
    t->PlayForward();  // already at the end: no second completion
    Step(5);
    EXPECT_EQ(completes, 1);
    t->PlayBackwards();
    Step(61);
    EXPECT_EQ(rewinds, 2);
    EXPECT_EQ(go->transform().position(), Vec3(0, 1, 0));
}

struct LoopCase {
    LoopType type;
    int loops;
    float endX;
    // True when x falls during the second leg, as a yoyo's does.
    bool secondLegBackwards;
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    // A yoyo with an even count ends back at 0, with an odd count at 2; a restart ends at 2
    // whatever the count.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 2.0f, false},
        {LoopType::Yoyo, 2, 0.0f, true},
        {LoopType::Yoyo, 3, 2.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + "x" + std::to_string(c.loops));
        Clean();
        GameObject* go = Make("bob");
        int completes = 0;
        float maxX = 0;
        TweenPtr t = Tweens::Move(go->transform(), {2, 0, 0}, 1.0f)
                         ->SetEase(Ease::Linear)
                         ->SetLoops(c.loops, c.type)
                         ->OnComplete([&] { ++completes; })
                         ->OnUpdate([&] { maxX = std::max(maxX, go->transform().position().x); });
        EXPECT_EQ(t->FullDuration(), float(c.loops));
        // Frame 90 is the middle of the second leg, where x is about 1 either way. The frame
        // before tells the direction: about 0.97 for a restart, 1.03 for a yoyo.
        Step(89);
        float before = go->transform().position().x;
        Step();
        EXPECT_NEAR(go->transform().position().x, 1.0f, 0.05f);
        EXPECT_EQ(go->transform().position().x < before, c.secondLegBackwards);
        EXPECT_EQ(completes, 0);
        int frames = 90 + RunToEnd(t);
        // Exact, so no time may be lost or gained where one leg passes into the next.
        EXPECT_EQ(frames, 60 * c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(go->transform().position().x, c.endX);
        EXPECT_NEAR(maxX, 2.0f, 0.05f);
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompleted) {
    GameObject* go = Make("spinner");
    int completes = 0;
    TweenPtr t = Tweens::Scale(go->transform(), 2.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] {
        ++completes;
    });
    Step(600);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(completes, 0);
    // Ten seconds hold 20 legs without an end. Complete places the scale at the tween's end value
    // of 2, not at the start a yoyo leg may return to.
    t->Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(go->transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, KillByTarget) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    auto* probe = a->AddComponent<Probe>();
    int completes = 0;
    float fill = 0;
    TweenPtr moveA = Tweens::Move(a->transform(), {1, 0, 0}, 1.0f)->OnComplete([&] { ++completes; });
    TweenPtr scaleA = Tweens::Scale(a->transform(), 3.0f, 1.0f)->OnComplete([&] { ++completes; });
    TweenPtr fillA =
        Tweens::Value(probe, 0, 1, 1.0f, [&](float v) { fill = v; })->OnComplete([&] { ++completes; });
    TweenPtr moveB = Tweens::Move(b->transform(), {1, 0, 0}, 1.0f);
    Step(10);
    EXPECT_TRUE(TweenManager::Get().IsTweening(*a));

    // Exact target: the object's own tweens, ended at their end values.
    EXPECT_EQ(Tweens::Kill(*a, true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(a->transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(a->transform().localScale(), Vec3(3, 3, 3));
    EXPECT_FALSE(moveA->IsActive());
    EXPECT_FALSE(TweenManager::Get().IsTweening(*a));
    EXPECT_TRUE(fillA->IsActive());

    // The whole object: its components' tweens too, left where they are.
    const float fillBefore = fill;
    EXPECT_EQ(Tweens::KillAll(*a), 1);
    EXPECT_EQ(Tweens::KillAll(*a), 0);
    Step(5);
    // Killed without true, the fill keeps the value from frame 10 and its completion does not
    // fire.
    EXPECT_EQ(fill, fillBefore);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(moveB->IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 1);
    RunToEnd(moveB);
    EXPECT_EQ(b->transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject* go = Make("doomed");
    GameObject* child = GameObject::Create("child", &go->transform());
    auto* probe = go->AddComponent<Probe>();
    int updates = 0, callbacks = 0, sets = 0;
    auto count = [&] { ++callbacks; };
    TweenPtr move = Tweens::Move(go->transform(), {3, 0, 0}, 1.0f)
                        ->OnUpdate([&] { ++updates; })
                        ->OnComplete(count)
                        ->OnRewind(count);
    TweenPtr childMove = Tweens::LocalMove(child->transform(), {0, 1, 0}, 1.0f)->OnUpdate([&] { ++updates; });
    TweenPtr fill = Tweens::Value(probe, 0, 1, 1.0f, [&](float) { ++sets; })->OnComplete(count);
    // Without a target there is no object whose end could stop this tween.
    TweenPtr free = Tweens::Value(nullptr, 0, 1, 1.0f, [](float) {});
    Step(10);
    EXPECT_EQ(updates, 20);
    const int setsBefore = sets;

    qe::Destroy(go);
    Step();
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(childMove->IsActive());
    EXPECT_FALSE(fill->IsActive());
    // Nothing left to end them by hand either.
    move->Kill(true);
    // Calls on a tween that has ended do nothing, so callbacks stays at 0.
    fill->Complete();
    Step(120);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(free->IsActive());  // the free value tween ran on to its end
}

TEST_F(TweenTest, DestroyedComponentEndsOnlyItsTweens) {
    GameObject* go = Make("panel");
    auto* probe = go->AddComponent<Probe>();
    int sets = 0, completes = 0;
    TweenPtr fill =
        Tweens::Value(probe, 0, 1, 1.0f, [&](float) { ++sets; })->OnComplete([&] { ++completes; });
    TweenPtr move = Tweens::Move(go->transform(), {1, 0, 0}, 1.0f);
    Step(5);
    qe::Destroy(probe);
    Step();
    EXPECT_FALSE(fill->IsActive());
    const int setsAfter = sets;
    RunToEnd(move);
    EXPECT_EQ(sets, setsAfter);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(go->transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    GameObject* go = Make("busy");
    int laterUpdates = 0, selfUpdates = 0, selfCompletes = 0;
    // Declared ahead of the callbacks, which capture them by reference and use them after they
    // have been assigned.
    TweenPtr later;
    TweenPtr self;
    TweenPtr chained;
    // Kills a tween further down this frame's list, and itself after five frames.
    self = Tweens::Value(*go, 0, 1, 1.0f, [&](float) {
               if (later) later->Kill();
               if (++selfUpdates == 5) self->Kill();
           })->OnComplete([&] { ++selfCompletes; });
    later = Tweens::Value(*go, 0, 1, 1.0f, [&](float) { ++laterUpdates; });
    // Starts the next tween from its completion; that one reads its start then.
    TweenPtr first = Tweens::Move(go->transform(), {1, 0, 0}, 0.5f)->OnComplete([&] {
        chained = Tweens::Move(go->transform(), {1, 2, 0}, 0.5f)->SetEase(Ease::Linear);
        Tweens::Value(*go, 0, 1, 0.1f, [](float) {})->Kill();  // created and killed at once
    });
    Step(60);
    // self was created first and runs first, so it kills later in the opening frame before later
    // has had a turn.
    EXPECT_EQ(laterUpdates, 0);
    EXPECT_FALSE(later->IsActive());
    EXPECT_EQ(selfUpdates, 5);
    EXPECT_EQ(selfCompletes, 0);
    ASSERT_TRUE(chained);
    EXPECT_GT(go->transform().position().y, 1.5f);
    // chained read its start from the finished move, at x = 1, so x does not shift.
    EXPECT_EQ(go->transform().position().x, 1.0f);
    RunToEnd(chained);
    EXPECT_EQ(go->transform().position(), Vec3(1, 2, 0));
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, RestartReplaysFromTheOriginalStart) {
    GameObject* go = Make("pulse", {1, 0, 0});
    int completes = 0;
    TweenPtr t =
        Tweens::MoveY(go->transform(), 4.0f, 1.0f)->SetDelay(0.25f)->SetAutoKill(false)->OnComplete([&] {
            ++completes;
        });
    Step(80);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(go->transform().position(), Vec3(1, 4, 0));
    t->Goto(1.0f);  // already there: not a second completion
    EXPECT_EQ(completes, 1);
    t->Restart();
    // Restart puts the object back at once, before the delay runs, using the start read the first
    // time and not the current y of 4.
    EXPECT_EQ(go->transform().position(), Vec3(1, 0, 0));
    Step(15);  // the delay again
    EXPECT_EQ(go->transform().position(), Vec3(1, 0, 0));
    Step(61);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(go->transform().position(), Vec3(1, 4, 0));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float value = -1;
    TweenPtr t = Tweens::Value(nullptr, 10, 20, 1.0f, [&](float v) { value = v; })->SetEase(Ease::Linear);
    Step(30);
    t->Pause();
    const float held = value;
    // 30 of 60 frames from 10 to 20 give 15.
    EXPECT_NEAR(held, 15.0f, 0.01f);
    Step(30);
    EXPECT_EQ(value, held);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    // The 30 frames left over: the pause did not use up any of the duration.
    EXPECT_EQ(RunToEnd(t), 30);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, WorldResetClearsTweens) {
    GameObject* go = Make("x");
    TweenPtr t = Tweens::Move(go->transform(), {1, 0, 0}, 1.0f);
    TweenPtr v = Tweens::Value(nullptr, 0, 1, 1.0f, [](float) {});
    Step(2);
    // The reset ends tweens with a target and without one alike.
    qe::World::Get().Reset();
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(v->IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

}  // namespace
