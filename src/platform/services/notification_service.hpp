#pragma once
#include <cstdint>
#include <string>

namespace qe {

enum class NotificationPermission {
    NotRequested,
    Allowed,
    Denied,
    DeniedDontAskAgain,
    RequestPending,
    Blocked
};
enum class NotificationStatus { Unavailable = -1, Undetermined = 0, Scheduled = 1, Delivered = 2 };

struct NotificationChannel {
    std::string id, name, description;
    int importance = 4;  // high
};

struct ScheduledNotification {
    std::string title, text;
    int64_t fireEpoch = 0;      // local wall clock, seconds since the epoch
    int64_t repeatSeconds = 0;  // 0: once
};

// What the game needs of the phone's local notification service. On Android
// this maps to the system's scheduled notifications; on desktop the stand-in
// keeps the schedule in the data folder.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Starts a permission request (or answers at once); poll PermissionStatus.
    virtual void RequestPermission() = 0;
    virtual NotificationPermission PermissionStatus() const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the notification's id.
    virtual int Send(const ScheduledNotification& n, const std::string& channelId) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    virtual void Update(int id, const ScheduledNotification& n, const std::string& channelId) = 0;
    virtual void Cancel(int id) = 0;

    // The service in use: the local stand-in unless one was set.
    static NotificationService& Current();
    static void SetCurrent(NotificationService* service);
};

}  // namespace qe
