/*
 * Checks how the animation state schedules, reports and applies animations, using a tiny inline
 * skeleton instead of asset files. A recorder subscribes to the state-wide events before the first
 * animation is set, and a stepping helper advances its clock and the state together, so tests can
 * compare event order and start times. Tests of the resulting pose apply the state to a skeleton
 * and read bones and slots back.
 */
#include "platform/anim/animation_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.hpp"
#include "platform/anim/skeleton.hpp"

using namespace qe;

namespace {

// Each animation isolates one effect: "a" and "lift" key the same arm with different angles, "b"
// keys only the leg, "skill" has nothing but a length, and "win" swaps the face. The second "tick"
// key overrides the event's default 7 with 8, so the log tells the two keys apart.
const char* kFigure = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}, {"name": "leg", "parent": "root"}],
  "slots": [{"name": "face", "bone": "root", "attachment": "calm"}],
  "skins": {"default": {"face": {"calm": {}, "glad": {}}}},
  "events": {"tick": {"int": 7}},
  "animations": {
    "a":     {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 50}]}}},
    "b":     {"duration": 0.5, "bones": {"leg": {"rotate": [{"time": 0, "angle": 20}]}}},
    "skill": {"duration": 0.5},
    "win":   {"duration": 1, "slots": {"face": {"attachment": [{"time": 0, "name": "glad"}]}}},
    "lift":  {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
    "ticks": {"duration": 1, "events": [{"time": 0, "name": "tick"}, {"time": 0.5, "name": "tick", "int": 8}]}
  }
})";

// Records every state-wide event as "kind:animation" with the state's clock.
struct Recorder {
    std::vector<std::string> log;
    // Clock reading for each start event, in the order the starts were logged.
    std::vector<float> startTimes;
    float clock = 0;

    // The handlers capture this, so the recorder must stay in place and outlive any event the
    // state still fires.
    void Attach(AnimationState& s) {
        s.onStart.Add([this](TrackEntry* e) {
            log.push_back("start:" + e->animationName());
            startTimes.push_back(clock);
        });
        s.onComplete.Add([this](TrackEntry* e) { log.push_back("complete:" + e->animationName()); });
        s.onEnd.Add([this](TrackEntry* e) { log.push_back("end:" + e->animationName()); });
        s.onEvent.Add([this](TrackEntry*, const AnimationEvent& ev) {
            log.push_back("event:" + ev.name + std::to_string(ev.intValue));
        });
    }
    int Count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
};

void Play(AnimationState& s, Recorder& r, float seconds, float dt) {
    // Rounds to the nearest whole step, so the time played can differ from the request: 3.5 s at
    // 0.3 s is 11.67 steps, which becomes 12 steps or 3.6 s.
    int steps = int(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) {
        // The clock moves first, so a handler fired inside Update reads the time at the end of the
        // step.
        r.clock += dt;
        s.Update(dt);
    }
}

// One queueing situation; the times are in seconds, and expectedStart counts from the start of the
// test, not from the moment of queueing.
struct QueueCase {
    const char* name;
    bool firstLoops;
    bool noFirst;   // the track is empty when the entry is queued
    float queueAt;  // seconds played before AddAnimation
    float delay;
    float expectedStart;
};

// "a" lasts 1 s. Queued at 1.3 s into a loop, "b" waits for the end of that pass at 2.0; queued at
// 0.2 s with a delay of 0.5, it starts at 1.0 + 0.5 = 1.5. If "a" played once and is already over
// at 1.5 s, "b" starts right away, and on an empty track only the delay counts.
const QueueCase kQueue[] = {
    {"afterOnceWithDelay", false, false, 0, 0.25f, 1.25f},
    {"afterOnce", false, false, 0, 0, 1.0f},
    {"afterLoopInProgress", true, false, 1.3f, 0, 2.0f},
    {"afterLoopWithDelay", true, false, 0.2f, 0.5f, 1.5f},
    {"afterOnceAlreadyOver", false, false, 1.5f, 0, 1.5f},
    {"emptyTrackWithDelay", false, true, 0, 0.5f, 0.5f},
    {"emptyTrackNow", false, true, 0, 0, 0},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class Queue : public AnimTest, public ::testing::WithParamInterface<QueueCase> {};

}  // namespace

TEST_P(Queue, QueuedEntryStartsAtTheEndPlusDelay) {
    const QueueCase& c = GetParam();
    const float dt = 0.01f;
    AnimationState s(Parse(kFigure));
    Recorder r;
    r.Attach(s);
    if (!c.noFirst) s.SetAnimation(0, "a", c.firstLoops);
    Play(s, r, c.queueAt, dt);
    TrackEntry* b = s.AddAnimation(0, "b", false, c.delay);
    ASSERT_NE(b, nullptr);
    bool startedSeen = false;
    b->onStart.Add([&](TrackEntry* e) {
        startedSeen = true;
        // The time overshooting the start is carried into the new entry.
        EXPECT_NEAR(e->trackTime(), r.clock - c.expectedStart, 1e-4f);
    });
    // Runs until half a second past the expected start: for "afterLoopInProgress" that is 2.0 +
    // 0.5 - 1.3 = 1.2 s, or 120 steps.
    Play(s, r, c.expectedStart + 0.5f - c.queueAt, dt);

    ASSERT_EQ(r.Count("start:b"), 1);
    // With an expected start of 0 the entry may start inside AddAnimation, before the handler
    // above is attached, so that case need not see the call.
    EXPECT_TRUE(startedSeen || c.expectedStart == 0);
    // A start can only be noticed on a step, so it may come up to one step late: for 1.25 the
    // window is 1.25 to 1.26, widened slightly for float error.
    EXPECT_GE(r.startTimes.back(), c.expectedStart - 1e-4f);
    EXPECT_LT(r.startTimes.back(), c.expectedStart + dt + 1e-4f);
    if (!c.noFirst) {
        // The first entry ends just before the queued one starts.
        auto end = std::find(r.log.begin(), r.log.end(), "end:a");
        ASSERT_NE(end, r.log.end());
        EXPECT_EQ(*(end + 1), "start:b");
    }
    EXPECT_EQ(s.GetCurrent(0), b);
}

// The case names become test name suffixes, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Queue, ::testing::ValuesIn(kQueue),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, CompleteFiresAtEveryLoopEndAndOnceWithoutLoop) {
    struct Case {
        bool loop;
        float dt;
        int completes;
    };
    // Passes of 1 s end at 1, 2 and 3 s within the 3.5 s played, hence three completions. The 3.5
    // s step crosses all three ends in a single Update and must still report each one; without
    // looping only the end at 1 s counts.
    const Case cases[] = {
        {true, 1.0f / 60, 3}, {true, 0.3f, 3}, {true, 3.5f, 3}, {false, 1.0f / 60, 1}, {false, 3.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " dt " << c.dt);
        AnimationState s(Parse(kFigure));
        Recorder r;
        r.Attach(s);
        TrackEntry* e = s.SetAnimation(0, "a", c.loop);
        int own = 0;
        // Counts through the entry's own handler, to be compared with the state-wide one.
        e->onComplete.Add([&](TrackEntry*) { ++own; });
        Play(s, r, 3.5f, c.dt);
        EXPECT_EQ(r.Count("complete:a"), c.completes);
        EXPECT_EQ(own, c.completes);
        EXPECT_EQ(e->completedLoops(), c.completes);
        EXPECT_EQ(r.Count("end:a"), 0);  // nothing replaced it
    }
}

TEST_F(AnimTest, CompletionHandlerChainsSkillIntoLoopingWin) {
    AnimationState s(Parse(kFigure));
    Recorder r;
    r.Attach(s);
    // One handler for the figure, registered once, drives the follow-up.
    s.onComplete.Add([&](TrackEntry* e) {
        // Replaces the track from inside its own completion event. The name check keeps the
        // completions of "win" from setting it again.
        if (e->animationName() == "skill") s.SetAnimation(0, "win", true);
    });
    s.SetAnimation(0, "skill", false);
    Play(s, r, 0.6f, 1.0f / 60);

    ASSERT_NE(s.GetCurrent(0), nullptr);
    EXPECT_EQ(s.GetCurrent(0)->animationName(), "win");
    EXPECT_TRUE(s.GetCurrent(0)->loop);
    // The completion is logged before the replacement it triggers, and the old entry ends before
    // the new one starts.
    const std::vector<std::string> expected = {"start:skill", "complete:skill", "end:skill", "start:win"};
    EXPECT_EQ(r.log, expected);

    // "win" began at about 0.5 s and has run for roughly 0.1 s, so 2 s more takes it past two loop
    // ends. Looping must not fire start again.
    Play(s, r, 2.0f, 1.0f / 60);
    EXPECT_EQ(r.Count("complete:win"), 2);
    EXPECT_EQ(r.Count("start:win"), 1);
    EXPECT_EQ(s.GetCurrent(0)->animationName(), "win");
}

TEST_F(AnimTest, KeyedEventsFireInOrderBeforeTheLoopCompletes) {
    AnimationState s(Parse(kFigure));
    Recorder r;
    r.Attach(s);
    s.SetAnimation(0, "ticks", true);
    Play(s, r, 2.0f, 0.125f);  // exact in binary: the third pass's first event must not fire
    const std::vector<std::string> expected = {"start:ticks",    "event:tick7", "event:tick8",
                                               "complete:ticks", "event:tick7", "event:tick8",
                                               "complete:ticks"};
    EXPECT_EQ(r.log, expected);
}

TEST_F(AnimTest, ReplacedAnimationLeavesItsBonesInSetupPose) {
    auto data = Parse(kFigure);
    AnimationState s(data);
    Skeleton sk(data);
    s.SetAnimation(0, "a", true);
    s.Update(0.1f);
    s.Apply(sk);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 50, 1e-4f);

    // No Update follows, so the new animation is applied at time 0, where its only key sits. The
    // arm has to fall back to its setup angle of 0 instead of keeping the 50 from "a".
    s.SetAnimation(0, "b", true);  // keys the leg only
    s.Apply(sk);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 0, 1e-4f);
    EXPECT_NEAR(sk.FindBone("leg")->rotation, 20, 1e-4f);

    s.SetAnimation(0, "win", false);
    s.Apply(sk);
    EXPECT_EQ(sk.FindSlot("face")->attachmentName, "glad");
    // The empty animation keys nothing, so both the leg and the face set by the earlier animations
    // must return to setup.
    s.SetEmptyAnimation(0);
    s.Apply(sk);
    EXPECT_NEAR(sk.FindBone("leg")->rotation, 0, 1e-4f);
    EXPECT_EQ(sk.FindSlot("face")->attachmentName, "calm");
}

TEST_F(AnimTest, HigherTrackAppliesOverLowerUntilCleared) {
    auto data = Parse(kFigure);
    AnimationState s(data);
    Skeleton sk(data);
    s.SetAnimation(0, "a", true);
    // Both tracks key the arm. The higher one replaces the lower, giving 90 and not the sum of
    // 140, and clearing it lets the 50 below show again.
    s.SetAnimation(1, "lift", true);
    s.Update(0.1f);
    s.Apply(sk);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 90, 1e-4f);
    s.ClearTrack(1);
    s.Apply(sk);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 50, 1e-4f);
}

TEST_F(AnimTest, UnknownAnimationLogsAndKeepsTheTrack) {
    AnimationState s(Parse(kFigure));
    TrackEntry* a = s.SetAnimation(0, "a", true);
    // A failed request returns null, names the animation in the log and leaves the playing entry
    // untouched. The same holds for queueing an unknown name and for a negative track.
    EXPECT_EQ(s.SetAnimation(0, "dance", true), nullptr);
    EXPECT_NE(LastError().find("\"dance\""), std::string::npos);
    EXPECT_EQ(s.AddAnimation(0, "jig", false, 0), nullptr);
    EXPECT_NE(LastError().find("\"jig\""), std::string::npos);
    EXPECT_EQ(s.SetAnimation(-1, "a", true), nullptr);
    EXPECT_EQ(s.GetCurrent(0), a);
}

TEST_F(AnimTest, ClearTrackEndsCurrentAndDropsQueue) {
    AnimationState s(Parse(kFigure));
    Recorder r;
    r.Attach(s);
    s.SetAnimation(0, "a", false);
    s.AddAnimation(0, "b", false, 0);
    s.ClearTrack(0);
    EXPECT_EQ(s.GetCurrent(0), nullptr);
    // Runs well past 1 s, where the queued "b" would have started, to show that it was dropped
    // along with the current entry.
    Play(s, r, 2.0f, 0.1f);
    const std::vector<std::string> expected = {"start:a", "end:a"};
    EXPECT_EQ(r.log, expected);
}

TEST_F(AnimTest, TimeScalesMultiply) {
    AnimationState s(Parse(kFigure));
    s.timeScale = 0.5f;
    TrackEntry* e = s.SetAnimation(0, "a", true);
    e->timeScale = 3;
    // 0.2 s times 0.5 for the state times 3 for the entry gives 0.3 s of track time.
    s.Update(0.2f);
    EXPECT_NEAR(e->trackTime(), 0.3f, 1e-5f);
}
