/*
 * Checks the game's saved progress on top of Prefs: first-run values, the heart lost for an
 * abandoned level, the spelling of keys, time stamps, an event list and the marker file. Most
 * tests set a few prefs, call one progress function and read the prefs back. World, time, clock
 * and prefs are shared by the whole process, so the fixture resets them and pins the clock to a
 * fixed moment. Only the marker file test opens a store on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"
#include "progress/progress_boot.hpp"
#include "progress/save.hpp"

using namespace quillo;
using qe::Prefs;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing comes first so that the wipe clears the store in memory and not a file an
        // earlier test had open.
        Prefs::Close();
        Prefs::DeleteAll();
        qe::World::Get().Reset();
        qe::Time::Reset();
        qe::Clock::SetLocal("2026-05-01T12:00:00");
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::Clock::UseSystem();
    }
};

TEST_F(ProgressTest, FirstRunWritesHeartsHintsAndStampsButNotTheStartedFlag) {
    ProgressBoot::FirstRunInit();
    EXPECT_EQ(Prefs::GetInt("Heath"), 5);
    EXPECT_EQ(Prefs::GetInt("totalHind"), 3);
    EXPECT_EQ(Prefs::GetInt("SceneBack"), 1);
    EXPECT_FALSE(Prefs::HasKey("ISGAMESTART"));
    EXPECT_EQ(Prefs::GetInt("_YEAR"), 2026);
    EXPECT_EQ(Prefs::GetInt("_HOUR"), 12);
    // All four month stamps hold 5 for May, so months count from 1.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(Prefs::GetInt("_MONTH" + std::to_string(m)), 5) << m;
    EXPECT_EQ(qe::Time::targetFrameRate(), 60);
    // Fresh install defaults that nothing writes.
    EXPECT_EQ(Prefs::GetInt("Coin", 0), 0);
    EXPECT_EQ(Prefs::GetInt("Sound", 1), 1);
}

TEST_F(ProgressTest, FirstRunRepeatsUntilTheBootFinishedOnce) {
    ProgressBoot::FirstRunInit();
    Prefs::SetInt("Heath", 1);
    Prefs::SetInt("totalHind", 0);
    ProgressBoot::FirstRunInit();  // killed during the first boot: runs again
    EXPECT_EQ(Prefs::GetInt("Heath"), 5);
    EXPECT_EQ(Prefs::GetInt("totalHind"), 3);
    Prefs::SetInt("ISGAMESTART", 1);
    Prefs::SetInt("Heath", 1);
    Prefs::SetInt("SceneBack", 3);
    ProgressBoot::FirstRunInit();
    EXPECT_EQ(Prefs::GetInt("Heath"), 1);
    EXPECT_EQ(Prefs::GetInt("SceneBack"), 1) << "written at every start";
}

TEST_F(ProgressTest, AbandonedLevelCostsOneHeartOnceAndNeverBelowZero) {
    struct Case {
        int hearts, playing, heartsAfter;
    };
    // With the level flag set, 3 hearts become 2 and 0 stays 0. With the flag clear, 3 stays 3.
    for (auto c : {Case{3, 1, 2}, Case{0, 1, 0}, Case{3, 0, 3}}) {
        Prefs::SetInt("Heath", c.hearts);
        Prefs::SetInt("Playing", c.playing);
        ProgressBoot::AbandonedLevelPenalty();
        EXPECT_EQ(Prefs::GetInt("Heath"), c.heartsAfter) << c.hearts << "/" << c.playing;
        EXPECT_EQ(Prefs::GetInt("Playing"), 0);
        // The first call cleared the flag, so repeating it must change nothing.
        ProgressBoot::AbandonedLevelPenalty();
        EXPECT_EQ(Prefs::GetInt("Heath"), c.heartsAfter) << "a second start costs nothing";
    }
}

TEST_F(ProgressTest, KeysUsePlainDigitsAndTheTwoStarKeysDiffer) {
    EXPECT_EQ(Keysave::StarGetInlevel(12), "StarGetInlevel_12");
    EXPECT_EQ(Keysave::StartL(12, 2), "start_L_12_2");
    EXPECT_EQ(Keysave::WinLv(0), "Win_Lv_0");
    EXPECT_EQ(Keysave::SkinOwnedKey(3, 1), "Skin_3_1");
    EXPECT_EQ(Keysave::SkinAdsKey(2), "SkinAdsR2");
    EXPECT_STREQ(Keysave::starGetInLevel, "StarGetInLevel");
    Prefs::SetInt(Keysave::starGetInLevel, 2);
    // The two keys differ in the case of one letter and in the suffix, so writing the plain key
    // must not make the numbered one exist.
    EXPECT_FALSE(Prefs::HasKey(Keysave::StarGetInlevel(0)));
}

TEST_F(ProgressTest, StampElapsedSecondsGlobalAndPerCharacter) {
    DateStamp::Write();
    DateStamp::Write(2);
    // 75 minutes are 4500 seconds, and both stamps were written at the same pinned moment.
    qe::Clock::Advance(75 * 60);
    EXPECT_DOUBLE_EQ(DateStamp::ElapsedSeconds(), 4500.0);
    EXPECT_DOUBLE_EQ(DateStamp::ElapsedSeconds(2), 4500.0);
    EXPECT_DOUBLE_EQ(DateStamp::ElapsedSeconds(3), 0.0) << "a stamp that is no date credits nothing";
}

TEST_F(ProgressTest, WaterSoundEventSurvivesAThrowingHandler) {
    int calls = 0;
    // The throwing handler is added first, so the count of 1 shows that the next one still ran.
    auto a = Keysave::ac_SoundWaterOff().Add([] { throw std::runtime_error("sensor gone"); });
    auto b = Keysave::ac_SoundWaterOff().Add([&] { ++calls; });
    Keysave::ac_SoundWaterOff().InvokeCatching();
    EXPECT_EQ(calls, 1);
    // The event outlives this test, and the second handler refers to a local variable, so both
    // must be taken off again.
    Keysave::ac_SoundWaterOff().Remove(a);
    Keysave::ac_SoundWaterOff().Remove(b);
}

TEST_F(ProgressTest, MarkerFileIsCreatedEmptyByTheFirstSaveOnly) {
    auto dir = std::filesystem::temp_directory_path() / ("quillo-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The marker is expected in the folder of the open store, so a store has to be open before the
    // components run.
    ASSERT_TRUE(Prefs::Open(dir.string()));
    auto* first = qe::GameObject::Create("save1")->AddComponent<save>();
    auto* second = qe::GameObject::Create("save2")->AddComponent<save>();
    // One frame is enough for the first copy to register itself and for the second to disappear.
    qe::World::Get().Step(1 / 60.f);
    EXPECT_EQ(save::Instance, first);
    EXPECT_EQ(qe::GameObject::Find("save2"), nullptr) << "a later copy removes itself";
    (void)second;
    EXPECT_TRUE(std::filesystem::exists(dir / "save.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir / "save.dat"), 0u);
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
