/*
 * Tests sequences, which are coroutines owned by a component, together with named delayed calls. A
 * Runner component appends a text mark at each point a sequence reaches, and the tests step the
 * world by fixed frames and compare the marks. World, scene manager and time are global, so the
 * fixture resets them before it creates the runner. Most expected values follow from one frame
 * being 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_manager.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

using namespace qe;

namespace {

// Each coroutine leaves marks around its waits, some with the frame number, so a test can tell
// both how far it got and when.
class Runner : public Component {
public:
    std::vector<std::string> marks;
    int ticks = 0;
    void Tick() { ++ticks; }
    // Exposes Tick by name, which lets InvokeRepeating("Tick", ...) find it without being handed a
    // callable.
    static void Describe(Describer<Runner>& d) { d.Op("Tick", &Runner::Tick); }

    Sequence Timed(double seconds) {
        marks.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(seconds);
        marks.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Sequence Unscaled(double seconds) {
        co_await WaitUnscaledSeconds(seconds);
        marks.push_back("unscaled");
    }
    Sequence Frames() {
        co_await NextFrame();
        marks.push_back("next@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        marks.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    // Keeps the raw pointer across frames, so the flag must outlive the wait.
    Sequence UntilFlag(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        marks.push_back("flag");
    }
    Sequence Inner() {
        co_await WaitSeconds(0.1);
        marks.push_back("inner");
    }
    Sequence Outer() {
        co_await Inner();
        marks.push_back("outer");
    }
    // The pointer is taken by value, so the coroutine holds its own share of the operation while
    // suspended.
    Sequence LoadsScene(std::shared_ptr<AsyncOperation> op) {
        co_await WaitFor(op);
        marks.push_back("loaded " + std::to_string(SceneManager::activeSceneIndex()));
    }
    // Switches its own object off while its body is still running, so the stop arrives from inside
    // the sequence. The wait that follows must never resume.
    Sequence DeactivatesItself() {
        marks.push_back("before");
        gameObject().SetActive(false);
        co_await NextFrame();
        marks.push_back("after");
    }
};
QE_REGISTER_COMPONENT(Runner, "TestSequenceRunner");

class SequenceTest : public ::testing::Test {
protected:
    // Also called by hand from a test that needs a new runner for each case. The runner is created
    // last because the resets come before anything the test relies on.
    void SetUp() override {
        World::Get().Reset();
        SceneManager::Reset();
        Time::Reset();
        runner = GameObject::Create("r")->AddComponent<Runner>();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60.0f);
    }
    Runner* runner = nullptr;
};

// 0.5 s is 30 frames: after 29 only the begin mark exists, and the next frame resumes the wait.
TEST_F(SequenceTest, WaitSecondsResumesOnTheFrameTheTimeIsReached) {
    runner->StartSequence(runner->Timed(0.5));
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin@0"})) << "runs at once up to the first wait";
    Frames(29);
    EXPECT_EQ(runner->marks.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->marks.back(), "end@30");
}

// With scale 0, 60 frames are a full second of unscaled time and no scaled time, so only the
// unscaled wait ends. Back at scale 1 the 0.2 s wait needs 12 frames; 13 leave one to spare, and
// only the prefix of the mark is compared.
TEST_F(SequenceTest, TimeScaleZeroFreezesScaledButNotUnscaledWaits) {
    runner->StartSequence(runner->Timed(0.2));
    runner->StartSequence(runner->Unscaled(0.2));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin@0", "unscaled"}));
    Time::SetTimeScale(1);
    Frames(13);
    EXPECT_EQ(runner->marks.back().rfind("end@", 0), 0u);
}

// The sequence starts at frame 1, so the next frame is 2. The end-of-frame wait must finish within
// that same frame, not one later.
TEST_F(SequenceTest, NextFrameAndEndOfFrame) {
    Frames(1);
    runner->StartSequence(runner->Frames());
    Frames(1);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"next@2", "eof@2"}));
}

// The inner wait of 0.1 s takes 6 frames. Nothing has happened after 3; by frame 7 the flag has
// been seen first, then the inner sequence ends, and only then does the outer one go on.
TEST_F(SequenceTest, WaitUntilAndNestedSequence) {
    bool flag = false;
    runner->StartSequence(runner->UntilFlag(&flag));
    runner->StartSequence(runner->Outer());
    Frames(3);
    EXPECT_TRUE(runner->marks.empty());
    flag = true;
    Frames(4);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"flag", "inner", "outer"}));
}

TEST_F(SequenceTest, StopsOnDisableDeactivateAndDestroy) {
    struct Case {
        const char* what;
        void (*act)(Runner*);
    };
    const Case cases[] = {
        {"component disabled", [](Runner* r) { r->SetEnabled(false); }},
        {"object deactivated", [](Runner* r) { r->gameObject().SetActive(false); }},
        {"parent deactivated",
         [](Runner* r) {
             GameObject* p = GameObject::Create("parent");
             r->transform().SetParent(&p->transform());
             p->SetActive(false);
         }},
        {"object destroyed", [](Runner* r) { Destroy(&r->gameObject()); }},
    };
    for (const auto& c : cases) {
        // The framework runs SetUp once per test, so each further case needs this call to get a
        // fresh world and runner.
        SetUp();
        auto h = runner->StartSequence(runner->Timed(0.1));
        EXPECT_TRUE(h.IsRunning()) << c.what;
        c.act(runner);
        Frames(1);
        EXPECT_FALSE(h.IsRunning()) << c.what;
        // The last case destroyed the runner, so its pointer must not be used again. The check
        // compares function pointers with entry 3, so the destroy case has to keep that place in
        // the table.
        if (c.act != cases[3].act) {
            runner->SetEnabled(true);
            runner->gameObject().SetActive(true);
            if (auto* p = runner->transform().parent()) p->gameObject().SetActive(true);
            // Everything is active again, and 20 frames go well past the 0.1 s wait, so a sequence
            // that was merely paused would add its end mark here.
            Frames(20);
            EXPECT_EQ(runner->marks.size(), 1u) << c.what << ": a stopped sequence never resumes";
        }
    }
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectEndsSafely) {
    auto h = runner->StartSequence(runner->DeactivatesItself());
    // The handle already reports the end when StartSequence returns, with no frame stepped.
    EXPECT_FALSE(h.IsRunning());
    runner->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"before"}));
}

TEST_F(SequenceTest, StopOneLeavesTheOthers) {
    auto a = runner->StartSequence(runner->Timed(0.1));
    auto b = runner->StartSequence(runner->Unscaled(0.1));
    runner->StopSequence(a);
    // 10 frames outlast both 0.1 s waits, so the missing end mark is due to the stop and not to a
    // lack of time.
    Frames(10);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin@0", "unscaled"}));
}

TEST_F(SequenceTest, InactiveComponentCannotStartASequence) {
    runner->gameObject().SetActive(false);
    auto h = runner->StartSequence(runner->Timed(0.1));
    EXPECT_FALSE(h.IsRunning());
    // Not even the begin mark is there: the body is not entered at all.
    EXPECT_TRUE(runner->marks.empty());
}

// Delayed calls follow other rules than sequences: deactivation leaves them running, destruction
// ends them. 31 frames cover the 0.5 s delay, which is 30 frames, with one to spare.
TEST_F(SequenceTest, ScheduledCallsSurviveDeactivationAndDieWithTheComponent) {
    int calls = 0;
    runner->Invoke("ping", 0.5f, [&] { ++calls; });
    EXPECT_TRUE(runner->IsInvoking("ping"));
    runner->gameObject().SetActive(false);
    Frames(31);
    EXPECT_EQ(calls, 1) << "runs although the object is inactive";
    EXPECT_FALSE(runner->IsInvoking("ping"));

    runner->gameObject().SetActive(true);
    runner->Invoke("ping", 0.5f, [&] { ++calls; });
    Destroy(runner);
    Frames(60);
    EXPECT_EQ(calls, 1) << "dies with its component";
}

TEST_F(SequenceTest, RepeatingCallsByNameAndCancel) {
    // First call after 0.1 s, at frame 6, then one each 0.2 s, or 12 frames, so the second falls
    // at frame 18.
    runner->InvokeRepeating("Tick", 0.1f, 0.2f);  // the registered operation
    Frames(6);
    EXPECT_EQ(runner->ticks, 1);
    Frames(12);
    EXPECT_EQ(runner->ticks, 2);
    runner->CancelInvoke("Tick");
    EXPECT_FALSE(runner->IsInvoking("Tick"));
    Frames(60);
    EXPECT_EQ(runner->ticks, 2);
}

}  // namespace

namespace {
TEST_F(SequenceTest, WaitsForABackgroundSceneLoad) {
    SceneManager::SetBuilder([](int, const std::string&) { return true; });
    // The runner has to outlive the scene change, or its sequence would end with it before it
    // could leave a mark.
    DontDestroyOnLoad(&runner->gameObject());
    auto op = SceneManager::LoadSceneAsync(2);
    // Holding activation back keeps the operation unfinished however many frames pass, so the wait
    // can be observed before it is released.
    op->allowSceneActivation = false;
    runner->StartSequence(runner->LoadsScene(op));
    Frames(20);
    EXPECT_TRUE(runner->marks.empty()) << "held activation keeps it waiting";
    op->allowSceneActivation = true;
    Frames(2);
    EXPECT_EQ(runner->marks, (std::vector<std::string>{"loaded 2"}));
    // The builder is static state, so it is cleared here rather than left for later tests.
    SceneManager::SetBuilder({});
}
}  // namespace
