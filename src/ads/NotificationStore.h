#pragma once
// Stand-in for the phone's local notification service: the scheduled
// reminders live in a JSON file of the save directory (written to a temporary
// file and renamed over the old one). When the store is opened, the reminders
// whose time has passed count as delivered: each is logged and reported as a
// "notification_due" event once, then kept only as a delivered id.
// A link, a FIFO or a device found where the file goes is reported and left
// alone; the reminders are then kept in memory for the run.
// Ids are positive; past the largest int they start again at 1, skipping the
// ids still scheduled or remembered as delivered.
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
    // The store's file holds a channel, the few reminders of one trip to the background
    // and the delivered ids: under 2 KB. Anything a hundred times larger is not the store's.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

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
    int TakeFreeId();

    std::string _path;
    Clock _now;
    int _next_id = 1;
    std::vector<NotificationChannel> _channels;
    std::vector<Scheduled> _scheduled;
    std::vector<int> _delivered;
};

}  // namespace ads
