#pragma once
#include <map>
#include <string>

#include "platform/services/notification_service.hpp"

namespace qe {

// Desktop stand-in for the notification service: the schedule is kept in
// <data dir>/notifications.json ({"channels": {...}, "notifications": [{"id",
// "channel", "title", "text", "fire": local time, "fireEpoch", "repeatDays"}]}),
// read back at the next start, so what a run scheduled can be inspected. A
// desktop shows nothing; permission is always allowed. An unreadable file is
// reported and started afresh.
class LocalNotificationService final : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    static LocalNotificationService& Get();

    void RequestPermission() override {}
    NotificationPermission PermissionStatus() const override { return NotificationPermission::Allowed; }
    void RegisterChannel(const NotificationChannel& channel) override;
    int Send(const ScheduledNotification& n, const std::string& channelId) override;
    NotificationStatus Status(int id) const override;
    void Update(int id, const ScheduledNotification& n, const std::string& channelId) override;
    void Cancel(int id) override;

    // Forgets what was read, so the next call reads the data folder again (tests, a new data folder).
    void Reset();

private:
    struct Entry {
        std::string channel;
        ScheduledNotification n;
    };
    LocalNotificationService() = default;
    void Load();
    void Write() const;

    bool loaded_ = false;
    int nextId_ = 1;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Entry> entries_;
};

}  // namespace qe
