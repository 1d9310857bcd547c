#pragma once
// Stand-in for the phone's local notification service: the scheduled
// reminders live in a JSON file of the save directory (written to a temporary
// file and renamed over the old one). When the store is opened, the reminders
// whose time has passed count as delivered: each is logged and reported as a
// "notification_due" event once, then kept only as a delivered id.
#include <functional>
#include <string>
#include <vector>

#include "ads/LocalNotificationService.h"

namespace ads {

class NotificationStore : public LocalNotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";
    // Delivered ids remembered for status queries.
    static constexpr size_t kDeliveredKept = 32;

    using Clock = std::function<int64_t()>;
    // An empty path keeps everything in memory and writes nothing.
    NotificationStore(std::string path, Clock now);

    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> GetChannels() override { return _channels; }
    int SendNotification(const LocalNotification& notification, const std::string& channel_id) override;
    eNotificationStatus CheckScheduledNotificationStatus(int id) override;
    void CancelAllNotifications() override;

    struct Scheduled {
        int id = 0;
        std::string channel;
        LocalNotification notification;
    };
    const std::vector<Scheduled>& scheduled() const { return _scheduled; }

private:
    void Load();
    void DeliverDue();
    void Write() const;

    std::string _path;
    Clock _now;
    int _next_id = 1;
    std::vector<NotificationChannel> _channels;
    std::vector<Scheduled> _scheduled;
    std::vector<int> _delivered;
};

}  // namespace ads
