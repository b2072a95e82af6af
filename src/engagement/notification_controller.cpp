/*
 * Schedules two reminders for the next day at each start and replaces those of the start before.
 * Awake decides which copy survives and fills the text lists; Start then runs a sequence that
 * waits for the permission answer, cancels the ids kept in Prefs, picks tomorrow's texts, sends
 * both reminders and saves their ids. The order matters: the lists must be filled before a text is
 * picked, and the old ids must be read before the new ones overwrite them.
 */
#include "engagement/notification_controller.hpp"

#include <sstream>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/services/notification_service.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/random.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(NotificationController, "NotificationController");

NotificationController* NotificationController::Instance = nullptr;

void NotificationController::Describe(qe::Describer<NotificationController>& d) {
    d.Op("RequestNotificationPermission",
         std::function<void(NotificationController&)>(
             [](NotificationController& c) { c.StartSequence(c.RequestNotificationPermission()); }));
}

void NotificationController::Awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
    FillTexts();
}

void NotificationController::OnDestroy() {
    // A discarded duplicate comes through here as well, and must not clear the pointer of the copy
    // that stays.
    if (Instance == this) Instance = nullptr;
}

void NotificationController::Start() {
    // A duplicate may still get its Start after asking to be destroyed; without this test it would
    // schedule a second pair.
    if (duplicate_) return;
    StartSequence(RequestNotificationPermission());
}

void NotificationController::FillTexts() {
    _notificationsDay2 = {
        "💜 💜 \tHappy Monday with Quillo💜When there's busy, there's relax. 💜 Tap to play now! 💰",
        "😀 When there's busy, there's relax 💜 \tTreat yourself better💜Play this game now !☺"};
    _notificationsDay3 = {"😀 Let's get new skin for Tuesday!💜Try new cute skin for your character ☺",
                          "😀 Time to train your brain 💜Imagination is more important than knowledge☺"};
    _notificationsDay4 = {
        "😀 Quillo is always by your side!💜 One surprise thing is just for you.💜Tap to open now! ☺☺☺",
        "😀 How are you feeling? 💜 This crazy game will help you happier☺"};
    _notificationsDay5 = {
        "☺ Love yourself first. Play and relax!💜 This crazy fun game always here by your side \t☺",
        "☺ Open Quillo rescue and get relax time \t💜 Quillo are waiting for you to join the adventure \t☺"};
    _notificationsDay6 = {
        "☺ Sharpen your brain with Quillo rescue💜 Use your brain to help Quillo get the treasure \t☺",
        "☺ New maps and characters. Let's discover!💜 Crazy fun challenges with new cute characters ☺"};
    _notificationsDay7 = {
        "☺ Feeling lonely? 💜 Don't be scared, Quillo here because of you. 💜 Tap to open now! ☺",
        "☺ Time to relax with Quillo💜 Tap to play and get the treasure☺"};
    _notificationsDay8 = {"☺ Letter from the moon?💜 Happy pills is coming to you. Play this game now!☺",
                          "☺ New day, new gift! 💜 Tap and get your reward."};
}

int NotificationController::Weekday(int year, int month, int day) {
    // Days from 1970-01-01 (a Thursday) of a proleptic Gregorian date.
    year -= month <= 2;
    // The year has been lowered by one for January and February, so a counted year runs from March
    // and the leap day falls at its end. Subtracting 399 makes the division round down for
    // negative years too.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // Day within the year that starts in March: 1 March gives 0, and 1 January gives (153 * 10 +
    // 2) / 5 = 306.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + doe - 719468;
    // Day 0 is a Thursday, hence the 4; adding 7 keeps the remainder from going negative for dates
    // before 1970. For 1970-01-01, era is 4 and doe is 135080, so days is 0 and the result is 4.
    return int(((days % 7) + 7 + 4) % 7);
}

// Returns a reference to one of the member lists, so it holds only as long as this component
// lives. The weekday name goes out through dayName and later serves as the channel id.
const std::vector<std::string>& NotificationController::TextsForTomorrow(int weekdayToday,
                                                                         std::string& dayName) const {
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    // Ordered to match kNames, Sunday first, which is why the Day8 list stands ahead of Day2.
    const std::vector<std::string>* lists[] = {&_notificationsDay8, &_notificationsDay2, &_notificationsDay3,
                                               &_notificationsDay4, &_notificationsDay5, &_notificationsDay6,
                                               &_notificationsDay7};
    // On a Saturday, (6 + 1) % 7 wraps to 0, which selects Sunday.
    const int tomorrow = (weekdayToday + 1) % 7;
    dayName = kNames[tomorrow];
    return *lists[tomorrow];
}

void NotificationController::CancelEarlierReminders() {
    std::stringstream ids(qe::Prefs::GetString(kScheduledIdsKey, ""));
    std::string item;
    auto& service = qe::NotificationService::Current();
    while (std::getline(ids, item, ',')) {
        char* end = nullptr;
        const long id = std::strtol(item.c_str(), &end, 10);
        // An entry counts only if strtol consumed all of it. The empty check is needed because an
        // empty item also ends at the terminator and would otherwise be cancelled as id 0.
        if (end && *end == '\0' && !item.empty()) service.Cancel(int(id));
    }
}

qe::Sequence NotificationController::RequestNotificationPermission() {
    auto& service = qe::NotificationService::Current();
    service.RequestPermission();
    while (service.PermissionStatus() == qe::NotificationPermission::RequestPending) co_await qe::NextFrame();

    // Comes after the wait, so a sequence stopped while the question is open leaves the earlier
    // reminders and their saved ids alone.
    CancelEarlierReminders();
    scheduled_.clear();
    const qe::LocalDateTime now = qe::Clock::Now();
    std::string dayName;
    const auto& texts = TextsForTomorrow(Weekday(now.year, now.month, now.day), dayName);
    for (int atHour : {12, 21}) {
        const int h = qe::Clock::Now().hour;
        const int r = qe::Random::Range(0, 100);
        // Below 50 takes the second text, otherwise the first. A list must hold at least one text,
        // since front() on an empty one is undefined.
        const std::string& text = texts.size() > 1 ? texts[r < 50 ? 1 : 0] : texts.front();
        // The delay is in minutes: the whole hours left today plus the target hour. At 15:20 the
        // noon reminder gets 9 * 60 + 12 * 60 = 1260 minutes, which is 12:20 tomorrow.
        PushNotification(dayName, text, double((24 - h) * 60 + atHour * 60));
    }
    std::string joined;
    for (int id : scheduled_) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    // Written even when nothing was scheduled, so that ids already cancelled do not stay on the
    // list.
    qe::Prefs::SetString(kScheduledIdsKey, joined);
}

void NotificationController::PushNotification(const std::string& idChanel, const std::string& info,
                                              double time) {
    auto& service = qe::NotificationService::Current();
    service.RegisterChannel({idChanel, "Default Channel", "Generic notifications", 4});
    qe::ScheduledNotification n;
    n.title = kTitle;
    n.text = info;
    // Minutes become seconds here, the unit of the epoch.
    n.fireEpoch = qe::Clock::NowEpoch() + int64_t(time * 60.0);
    n.repeatSeconds = 7 * 86400;
    int id = service.Send(n, idChanel);
    // Only an id that leaves this switch by a break is recorded, and so cancelled by the next
    // start; Delivered and Unavailable return before that.
    switch (service.Status(id)) {
        case qe::NotificationStatus::Scheduled:
            service.Update(id, n, idChanel);
            break;
        case qe::NotificationStatus::Delivered:
            service.Cancel(id);
            return;
        case qe::NotificationStatus::Undetermined:
            id = service.Send(n, idChanel);
            break;
        case qe::NotificationStatus::Unavailable:
            return;
    }
    scheduled_.push_back(id);
}

}  // namespace quillo
