#pragma once
// The phone's local notification service as the game uses it: register a
// channel, send a notification with a fire time and get its id, ask for a
// notification's status, cancel everything. On this machine NotificationStore
// stands in for it.
#include <cstdint>
#include <string>
#include <vector>

namespace ads {

enum class eImportance : int { None = 0, Low = 2, Default = 3, High = 4 };
enum class eNotificationStatus : int { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

struct NotificationChannel {
    std::string id;
    std::string title;
    std::string description;
    eImportance importance = eImportance::Default;
    // The service's other channel options, all off for the game's channel.
    bool can_bypass_dnd = false;
    bool can_show_badge = false;
    bool enable_lights = false;
    bool enable_vibration = false;
};

struct LocalNotification {
    int message = 0;  // the message id the text came from
    std::string title;
    std::string text;
    std::string small_icon;
    std::string large_icon;
    int64_t fire_time = 0;  // seconds since the Unix epoch
};

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> GetChannels() = 0;
    // The service's id of the new notification.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channel_id) = 0;
    virtual eNotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    // Every scheduled and shown notification of the application.
    virtual void CancelAllNotifications() = 0;
};

}  // namespace ads
