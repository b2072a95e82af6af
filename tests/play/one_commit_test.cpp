/*
 * Checks that a player action reaches the store whole even when the process dies in the middle of
 * it. For each row a forked child prepares a store, reopens it with a kill set on one key, runs
 * the action and has to die by a signal. The parent then opens the same directory and runs the
 * row's check, so it sees what reached the disk and nothing of the child's memory.
 */
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "flow/heart_clock.hpp"
#include "hub_fixture.hpp"
#include "platform/core/log.hpp"
#include "progress/date_stamp.hpp"
#include "progress/progress_boot.hpp"

using namespace quillo;
using qe::Prefs;
namespace fs = std::filesystem;

namespace {

// One player action, killed right after the store wrote its first key: the
// next start must find the whole change or none of it, never a half.
struct Change {
    const char* name;
    std::function<void()> before;  // the store as the action finds it
    bool needsHub;
    std::function<void(CanvasManager*)> action;
    const char* firstKey;  // the process dies right after the commit holding it
    std::function<void()> check;
};

class OneCommitTest : public HubTest {};

TEST_F(OneCommitTest, AKillInsideAChangeLeavesItWhole) {
    const Change changes[] = {
        {"a win moves the frontier", [] { Prefs::SetInt("Level", 0); }, true,
         [](CanvasManager* hub) { hub->getlevelForWin(); }, "Win_Lv_0",
         [] {
             EXPECT_EQ(Prefs::GetInt("Level"), 1);
             EXPECT_EQ(Prefs::GetInt("LevelHere"), 1);
         }},
        {"a win records its stars", [] {}, true,
         [](CanvasManager* hub) {
             hub->ChechGetStarInLevel("start_L_0_2", {1, 1, 0});
             hub->CompliteLevel();
         },
         "start_L_0_2",
         [] {
             EXPECT_EQ(Prefs::GetInt("StarGetInlevel_0"), 1);
             EXPECT_EQ(Prefs::GetInt("Wallet_Star"), 1);
         }},
        {"the abandoned-level penalty",
         [] {
             Prefs::SetInt("Heath", 3);
             Prefs::SetInt("Playing", 1);
         },
         false, [](CanvasManager*) { ProgressBoot::AbandonedLevelPenalty(); }, "Heath",
         [] {
             EXPECT_EQ(Prefs::GetInt("Heath"), 2);
             // If the lost heart were stored without the mark that it was paid for, this second
             // call would bring the count down to 1.
             ProgressBoot::AbandonedLevelPenalty();  // the next start takes nothing more
             EXPECT_EQ(Prefs::GetInt("Heath"), 2);
         }},
        {"the closed-app heart credit",
         [] {
             Prefs::SetInt("Heath", 1);
             Prefs::SetFloat("TimeHeath", 600);
             DateStamp::Write();
             // The expected result fits a countdown of 1800 s a heart. Of the 4500 s away, 600
             // finish the running heart and 3600 bring two more, so 1 becomes 4; the last 300 s
             // leave 1500 on the clock.
             qe::Clock::Advance(75 * 60);
         },
         false, [](CanvasManager*) { HeartClock::CreditClosedTime(); }, "Heath",
         [] {
             // The child moved only its own copy of the clock, so the parent sets 12:00 plus 75
             // minutes by hand. Hearts stored without the new date would be credited a second time
             // here.
             qe::Clock::SetLocal("2026-05-01T13:15:00");
             HeartClock::CreditClosedTime();  // the next start, at the same moment
             EXPECT_EQ(Prefs::GetInt("Heath"), 4);
             EXPECT_FLOAT_EQ(Prefs::GetFloat("TimeHeath"), 1500);
         }},
        {"saving the clock",
         [] {
             DateStamp::Write();
             qe::Clock::Advance(10 * 60);
         },
         false, [](CanvasManager*) { HeartClock::Save(2, 700); }, "TimeHeath",
         [] { EXPECT_EQ(Prefs::GetInt("_MINUTE"), 10); }},
    };
    const fs::path root = fs::temp_directory_path() / ("quillo_one_commit_" + std::to_string(getpid()));
    for (const Change& c : changes) {
        fs::remove_all(root);
        // Set before the fork, so that parent and child start from the same time.
        qe::Clock::SetLocal("2026-05-01T12:00:00");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            qe::SetLogEcho(false);
            // Each exit code names the step that went wrong. _exit ends the child without running
            // the exit handlers or flushing the output buffers it shares by copy with the parent.
            if (!Prefs::Open(root.string())) _exit(2);
            c.before();
            // Set only after before() has run, since that may write the same key, as the penalty
            // row does with Heath. The store is then opened again with the kill in place.
            setenv("QE_PREFS_KILL_AT", c.firstKey, 1);
            if (!Prefs::Open(root.string())) _exit(3);
            if (c.needsHub) MakeHub();
            c.action(hub);
            _exit(4);  // the kill never came
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only death by a signal passes; a normal exit means that a step failed or that the kill
        // never came.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": exit " << WEXITSTATUS(status);
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(root.string()));
        SCOPED_TRACE(c.name);
        c.check();
        Prefs::Close();
    }
    fs::remove_all(root);
}

}  // namespace
