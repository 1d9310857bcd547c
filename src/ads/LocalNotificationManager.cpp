/*
 * Schedules the reminders when the application pauses or shuts down and cancels them when it
 * resumes or the manager wakes. Update turns pause changes into ScheduleReminders or Clear, and
 * OnDestroy schedules only if a pause has not done so already. Set builds each notification, using
 * texts cached in Awake when the message table no longer answers. Clear also updates the save
 * record from the status of the notification id stored there.
 */
#include "ads/LocalNotificationManager.h"

#include "ads/AdServiceFactory.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "framework/MessegeManagerUtility.h"

void LocalNotificationManager::Awake() {
    // A second instance stops here without a service, so its other methods find none and schedule
    // or cancel nothing.
    if (!RegisterSingleton()) return;
    _service = makeService ? makeService() : ads::MakeLocalNotificationService();
    // Read now, while the message table is surely there: a quit schedules them during shut-down.
    for (size_t i = 0; i < kReminders.size(); ++i)
        _texts[i] = Kelvo::MessegeManagerUtility::ToMessage(kReminders[i].message);
    Setup();
    // The player is back, so reminders still pending from the last run are cancelled.
    Clear();
}

void LocalNotificationManager::Setup() {
    if (!_service) return;
    ads::NotificationChannel channel;
    // Set sends to this same product name as the channel id; the two must stay equal.
    channel.id = engine::Device::ProductName();
    channel.title = engine::Device::ProductName();
    channel.description = kChannelDescription;
    channel.importance = ads::eImportance::High;
    _service->RegisterChannel(channel);
}

// Returns 0 without a service. A message outside kReminders has no cached text to fall back on.
int LocalNotificationManager::Set(int message, int64_t after_sec) {
    if (!_service) return 0;
    ads::LocalNotification notification;
    notification.message = message;
    notification.title = engine::Device::ProductName();
    notification.text = Kelvo::MessegeManagerUtility::ToMessage(message);
    // While the game shuts down the message table may already be gone: keep the text read before.
    for (size_t i = 0; i < kReminders.size(); ++i) {
        if (kReminders[i].message != message) continue;
        // A lookup that succeeds refreshes the cache, so a later one that comes back empty gets
        // the newest known text.
        if (notification.text.empty())
            notification.text = _texts[i];
        else
            _texts[i] = notification.text;
    }
    notification.small_icon = kSmallIcon;
    notification.large_icon = kLargeIcon;
    // The delay becomes an absolute time: message 200 with 86400 fires exactly one day after this
    // call.
    notification.fire_time = engine::Device::NowUnixSeconds() + after_sec;
    const int id = _service->SendNotification(notification, engine::Device::ProductName());
    if (engine::World* w = engine::World::current())
        w->events().Emit("notification_scheduled", {{"message", message}, {"delay", after_sec}});
    return id;
}

void LocalNotificationManager::Clear() {
    _is_scheduled = false;
    if (!_service) return;
    if (SaveDataHolder* holder = SaveDataHolder::instance()) {
        SystemSaveData& record = holder->system_data;
        // The status is asked before the cancel below, which removes the very notifications it
        // describes.
        const auto status = _service->CheckScheduledNotificationStatus(record.andFirstLocalNoticedID);
        // Delivered (2) or unavailable (-1) both read above 1 as an unsigned number.
        if (static_cast<unsigned>(static_cast<int>(status)) > 1u) {
            // Once set, this makes UnlockAtLevel return early. It is written to disk at once here,
            // whereas UnlockAtLevel leaves that to the next save.
            record.firstLocalNoticed = true;
            holder->SystemSave();
        }
    }
    _service->CancelAllNotifications();
}

void LocalNotificationManager::CheckChannels() {
    if (_service) (void)_service->GetChannels();
}

void LocalNotificationManager::ScheduleReminders() {
    if (!_service) return;
    // Cancel first: a second pause (or a quit after a pause) replaces the reminders instead of adding to
    // them.
    _service->CancelAllNotifications();
    for (const Reminder& reminder : kReminders) Set(reminder.message, reminder.after_sec);
    // Tells OnDestroy that the reminders are in place, so quitting while paused keeps the delays
    // counted from the pause.
    _is_scheduled = true;
}

void LocalNotificationManager::OnApplicationPause(bool is_paused) {
    if (is_paused)
        ScheduleReminders();
    else
        Clear();
}

void LocalNotificationManager::Update() {
    const engine::Input& input = world().input();
    // Acts on the change only; doing so on every paused frame would cancel and reschedule each
    // time and push the reminders back.
    if (input.pauseChanged()) OnApplicationPause(input.applicationPaused());
}

void LocalNotificationManager::OnDestroy() {
    if (!_is_scheduled) ScheduleReminders();
}

void LocalNotificationManager::UnlockAtLevel(int level) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    if (!holder || holder->system_data.firstLocalNoticed) return;
    // The locking level itself is enough: with a level of 10 configured, 9 returns here and 10
    // goes on.
    if (level < GameConstant::SettingsOrDefault().LocalNotificationLockingLevel) return;
    instance();
    holder->system_data.firstLocalNoticed = true;
}
