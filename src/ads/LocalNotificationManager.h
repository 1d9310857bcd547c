#pragma once
// Reminds the player to come back while the game is in the background: three
// local notifications (after one, three and seven days) are scheduled when the
// application is paused or quit, and all are cancelled when it comes back.
// Scheduling cancels what is pending first, so focus loss, minimising and
// quitting never pile up copies: at most three reminders are pending.
//
// The manager exists only once the player has reached the locking level
// (GameSettings LocalNotificationLockingLevel); before that nothing is scheduled.
#include <array>
#include <memory>
#include <string>

#include "ads/LocalNotificationService.h"
#include "framework/SingletonComponent.h"

class LocalNotificationManager : public Kelvo::SingletonComponent<LocalNotificationManager> {
public:
    static constexpr const char* kQualifiedName = "LocalNotificationManager";

    struct Reminder {
        int message;
        int64_t after_sec;
    };
    static constexpr std::array<Reminder, 3> kReminders = {{{200, 86400}, {201, 259200}, {202, 604800}}};
    static constexpr const char* kSmallIcon = "icon_s";
    static constexpr const char* kLargeIcon = "icon_l";
    static constexpr const char* kChannelDescription =
        "Reminders from Pie Party when pies and targets are waiting for you.";

    void Awake() override;
    void Update() override;
    // Quitting is a pause that never ends.
    void OnDestroy() override;

    // Registers the channel.
    void Setup();
    // Schedules one notification; the service's id for it.
    int Set(int message, int64_t after_sec);
    // Checks whether the remembered notification was delivered, then cancels every notification.
    void Clear();
    void SetBadge(int badge_number) { (void)badge_number; }
    void CheckChannels();

    void OnApplicationPause(bool is_paused);

    // Gives the service to use instead of this build's (tests); before the manager wakes.
    static inline std::function<std::unique_ptr<ads::LocalNotificationService>()> makeService;

    // The level result's part: once the player has reached the locking level, the manager
    // comes into being and the record remembers it (saved with the next save).
    static void UnlockAtLevel(int level);

    ads::LocalNotificationService* service() const { return _service.get(); }

private:
    void ScheduleReminders();

    std::unique_ptr<ads::LocalNotificationService> _service;
    std::array<std::string, 3> _texts;
    bool _is_scheduled = false;
};
