/*
 * Tests the queue that carries work from any thread to the main thread. Tasks are posted, sit in
 * the queue, and run when the world steps a frame; the tests count or order what ran after each
 * step. World and queue are shared by the whole process, so one test can leave work behind for the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/main_thread.hpp"

using qe::MainThread;
using qe::World;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

TEST(MainThread, WorkFromOtherThreadsRunsAtTheNextFrameOnTheMainThread) {
    MainThread::Attach();
    MainThread::Drain();  // leftovers of earlier tests in this process
    const auto mainId = std::this_thread::get_id();
    // Needs no lock as long as tasks run on one thread, which the thread id check inside each task
    // confirms.
    std::vector<std::pair<int, int>> ran;  // (poster, n), touched only on the main thread
    bool allOnMain = true;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            for (int n = 0; n < 50; ++n)
                MainThread::Post([&, t, n] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    ran.emplace_back(t, n);
                });
        });
    // Joining first means all 4 x 50 posts are queued, so the count of 200 is exact.
    for (auto& p : posters) p.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    EXPECT_EQ(MainThread::Pending(), 200u);

    World::Get().Step(kFrame);
    ASSERT_EQ(ran.size(), 200u);
    EXPECT_TRUE(allOnMain);
    // Only the order within one poster is checked; how the four threads interleave is left open.
    for (int t = 0; t < 4; ++t) {
        std::vector<int> order;
        for (auto [poster, n] : ran)
            if (poster == t) order.push_back(n);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "each poster's order is kept";
    }
}

TEST(MainThread, PostingFromTheMainThreadJoinsTheFrame) {
    int runs = 0;
    MainThread::Post([&] { ++runs; });
    const auto& systems = World::Get().systems();
    // Posting must leave exactly one MainThread among the world's systems; a second would drain
    // the queue twice a frame.
    EXPECT_EQ(std::count_if(systems.begin(), systems.end(),
                            [](qe::EngineSystem* s) { return dynamic_cast<MainThread*>(s) != nullptr; }),
              1);
    World::Get().Step(kFrame);
    // The second frame shows that a finished task is not run again.
    World::Get().Step(kFrame);
    EXPECT_EQ(runs, 1);
}

TEST(MainThread, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<int> ran;
    MainThread::Post([&] {
        ran.push_back(1);
        // Posted from inside a running task, so it must wait: a task that reposts itself can't
        // hold up a frame forever.
        MainThread::Post([&] { ran.push_back(2); });
    });
    World::Get().Step(kFrame);
    EXPECT_EQ(ran, std::vector<int>{1});
    World::Get().Step(kFrame);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(MainThread, AThrowingTaskIsLoggedAndTheOthersStillRun) {
    qe::ClearLog();
    int after = 0;
    // Queued ahead of the counting task, so the exception would stop that one if it left the drain
    // loop.
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { ++after; });
    World::Get().Step(kFrame);
    EXPECT_EQ(after, 1);
    ASSERT_FALSE(qe::LogLines().empty());
    EXPECT_TRUE(qe::LogLines().back().error);
    EXPECT_NE(qe::LogLines().back().text.find("boom"), std::string::npos);
}

TEST(MainThread, WorldResetDropsQueuedWork) {
    int runs = 0;
    MainThread::Post([&] { ++runs; });
    // The reset comes between post and step, so a task still queued would run in that step and
    // raise the count.
    World::Get().Reset();
    World::Get().Step(kFrame);
    EXPECT_EQ(runs, 0);
}

}  // namespace
