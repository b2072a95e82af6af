/*
 * Starts NotificationController under a set local time and reads back the schedule file that the
 * notification service writes. StartAt plays one launch of the app and Schedule parses the result
 * for the checks on times, channels and texts. The file outlives a StartAt call while the world
 * and the service are reset, so several launches in a row can be played within one test.
 */
#include "engagement/notification_controller.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/local_notification_service.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"

namespace fs = std::filesystem;
using quillo::NotificationController;

namespace {

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::World::Get().Reset();
        // mkdtemp replaces the X's in place, so it needs a writable string and the folder's final
        // name is read back from it.
        std::string templ = (fs::temp_directory_path() / "quillo_notify_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Set before the service is reset, so that the service starts over with this test's
        // folder.
        qe::ServicesConfig::SetDataDir(dir_.string());
        qe::LocalNotificationService::Get().Reset();
        qe::Prefs::DeleteAll();
    }
    void TearDown() override {
        qe::World::Get().Reset();
        qe::LocalNotificationService::Get().Reset();
        qe::Prefs::DeleteAll();
        qe::ServicesConfig::SetDataDir("");
        qe::Clock::UseSystem();
        fs::remove_all(dir_);
    }
    // One start of the app at the given local time: a controller, a frame or two.
    void StartAt(const char* when) {
        // The clock has to be set before the controller exists, since the fire times are worked
        // out from it. A failed ASSERT here leaves this helper only, not the test that called it.
        ASSERT_TRUE(qe::Clock::SetLocal(when));
        qe::World::Get().Reset();
        qe::LocalNotificationService::Get().Reset();  // a new process reads the file again
        qe::GameObject::Create("Notifications")->AddComponent<NotificationController>();
        for (int i = 0; i < 3; ++i) qe::World::Get().Step(1.0f / 60.0f);
    }
    // Parsing throws on a missing or malformed file, so a test that gets a value back has a
    // complete schedule.
    nlohmann::json Schedule() const {
        std::ifstream in(dir_ / qe::LocalNotificationService::kFileName);
        return nlohmann::json::parse(in);
    }
    fs::path dir_;
};

TEST_F(NotificationTest, WeekdaysCountFromSunday) {
    EXPECT_EQ(NotificationController::Weekday(2024, 3, 3), 0);  // a Sunday
    // A leap day, and a Thursday. The Sunday above is three days later, so the two together check
    // the step from February to March.
    EXPECT_EQ(NotificationController::Weekday(2024, 2, 29), 4);
    EXPECT_EQ(NotificationController::Weekday(1970, 1, 1), 4);
    EXPECT_EQ(NotificationController::Weekday(2026, 12, 24), 4);
}

// One launch and what it must schedule: at is the local start time, channel the weekday name of
// the following day, noon and evening the two fire times.
struct Start {
    const char* at;
    const char* channel;
    const char* noon;
    const char* evening;
};

class NotificationTimes : public NotificationTest, public ::testing::WithParamInterface<Start> {};

// The hours are fixed at 12 and 21, while minutes and seconds come from the launch: 08:15:30 on
// the 3rd gives 12:15:30 and 21:15:30 on the 4th. A repeat of 7 days makes them weekly.
TEST_P(NotificationTimes, TwoWeeklyRemindersForTomorrowAtTheStartsMinutes) {
    const Start& s = GetParam();
    StartAt(s.at);
    const nlohmann::json sched = Schedule();
    ASSERT_EQ(sched["notifications"].size(), 2u);
    const auto& a = sched["notifications"][0];
    const auto& b = sched["notifications"][1];
    EXPECT_EQ(a["fire"], s.noon);
    EXPECT_EQ(b["fire"], s.evening);
    auto* c = NotificationController::Instance;
    ASSERT_NE(c, nullptr);
    for (const auto* n : {&a, &b}) {
        EXPECT_EQ((*n)["channel"], s.channel);
        EXPECT_EQ((*n)["title"], "Quillo Dezudo Rizi The Pin");
        EXPECT_EQ((*n)["repeatDays"], 7);
    }
    const auto& channel = sched["channels"][s.channel];
    EXPECT_EQ(channel["name"], "Default Channel");
    EXPECT_EQ(channel["description"], "Generic notifications");
    EXPECT_EQ(channel["importance"], 4);
}

// The second case starts a minute before midnight and the third five seconds after it; both still
// aim at the next calendar date. The third also starts on a Saturday, so the weekday has to wrap
// from 6 to 0.
INSTANTIATE_TEST_SUITE_P(
    Starts, NotificationTimes,
    ::testing::Values(Start{"2024-03-03T08:15:30", "Monday", "2024-03-04T12:15:30", "2024-03-04T21:15:30"},
                      Start{"2024-03-04T23:59:00", "Tuesday", "2024-03-05T12:59:00", "2024-03-05T21:59:00"},
                      Start{"2024-03-09T00:00:05", "Sunday", "2024-03-10T12:00:05", "2024-03-10T21:00:05"}));

TEST_F(NotificationTest, TextsAreTheTargetDaysOwn) {
    StartAt("2024-03-03T08:15:30");  // Sunday: Monday's texts
    auto* c = NotificationController::Instance;
    ASSERT_NE(c, nullptr);
    for (const auto& n : Schedule()["notifications"]) {
        const std::string text = n["text"];
        // Which of the two texts is picked is left open, so either will do. The lists count from
        // 1: Monday is weekday 1 and uses list 2.
        EXPECT_TRUE(text == c->_notificationsDay2[0] || text == c->_notificationsDay2[1]) << text;
    }
}

// Three launches would leave six entries if they piled up. The last one, on a Wednesday at 07:30,
// must leave just its own two, the first at 12:30 on Thursday.
TEST_F(NotificationTest, ALaterStartReplacesTheEarlierReminders) {
    StartAt("2024-03-03T08:15:30");
    StartAt("2024-03-05T19:00:00");
    StartAt("2024-03-06T07:30:00");
    const nlohmann::json sched = Schedule();
    ASSERT_EQ(sched["notifications"].size(), 2u) << sched.dump(2);
    EXPECT_EQ(sched["notifications"][0]["fire"], "2024-03-07T12:30:00");
    EXPECT_EQ(sched["notifications"][0]["channel"], "Thursday");
}

TEST_F(NotificationTest, ASecondControllerRemovesItselfAndSchedulesNothing) {
    ASSERT_TRUE(qe::Clock::SetLocal("2024-03-03T08:15:30"));
    auto* first = qe::GameObject::Create("A")->AddComponent<NotificationController>();
    // Gives the first controller a frame to take its place as Instance before a rival appears.
    qe::World::Get().Step(1.0f / 60.0f);
    qe::GameObject* second = qe::GameObject::Create("B");
    second->AddComponent<NotificationController>();
    for (int i = 0; i < 3; ++i) qe::World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(NotificationController::Instance, first);
    // The whole object has to go, not just the component on it.
    EXPECT_EQ(qe::GameObject::Find("B"), nullptr);
    EXPECT_EQ(Schedule()["notifications"].size(), 2u);
}

TEST_F(NotificationTest, AnUnreadableScheduleIsStartedAfresh) {
    // Written before the launch, so the controller meets the broken file. Had it been left in
    // place, Schedule would throw.
    std::ofstream(dir_ / qe::LocalNotificationService::kFileName) << "{not json";
    StartAt("2024-03-03T08:15:30");
    EXPECT_EQ(Schedule()["notifications"].size(), 2u);
}

}  // namespace
