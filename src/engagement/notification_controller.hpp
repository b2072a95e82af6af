#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace quillo {

// Schedules the two weekly reminders for tomorrow (noon and 9 p.m., at the
// start's minutes and seconds) on each start. One per run (Instance); a later
// copy removes itself and schedules nothing.
class NotificationController final : public qe::Component {
public:
    static NotificationController* Instance;
    // The ids a start scheduled, comma-separated: the next start replaces them,
    // so a player who opens the game often still gets two reminders a week.
    static constexpr const char* kScheduledIdsKey = "NotificationIds";
    static constexpr const char* kTitle = "Quillo Dezudo Rizi The Pin";

    // Day 1 is Sunday: _notificationsDay2 holds Monday's texts, … _notificationsDay8 Sunday's.
    std::vector<std::string> _notificationsDay2, _notificationsDay3, _notificationsDay4, _notificationsDay5,
        _notificationsDay6, _notificationsDay7, _notificationsDay8;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PushNotification(const std::string& idChanel, const std::string& info, double time);
    qe::Sequence RequestNotificationPermission();

    // 0 = Sunday … 6 = Saturday, for a local date.
    static int Weekday(int year, int month, int day);

    static void Describe(qe::Describer<NotificationController>& d);

private:
    void FillTexts();
    void CancelEarlierReminders();
    const std::vector<std::string>& TextsForTomorrow(int weekdayToday, std::string& dayName) const;

    bool duplicate_ = false;
    std::vector<int> scheduled_;
};

}  // namespace quillo
