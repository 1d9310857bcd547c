#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/LocalNotificationManager.h"
#include "ads/NotificationStore.h"
#include "data/SaveDataHolder.h"
#include "engine/Script.h"
#include "engine/platform/Device.h"
#include "framework/MessageManager.h"

using ads::eNotificationStatus;
using ads::NotificationStore;

namespace {

class Notifications : public AdsWorld {
protected:
    Notifications() {
        Kelvo::MessageManager::instance()->AddTable("200|one day\n201|three days\n202|seven days\n");
        UseClockOffset(0);
    }
    ~Notifications() override { LocalNotificationManager::makeService = nullptr; }

    std::string StorePath() const { return (dir / NotificationStore::kFileName).string(); }
    // The managers made from now on see the clock this many seconds ahead.
    void UseClockOffset(int64_t seconds) {
        const std::string path = StorePath();
        LocalNotificationManager::makeService = [path, seconds] {
            return std::make_unique<NotificationStore>(
                path, [seconds] { return engine::Device::NowUnixSeconds() + seconds; });
        };
    }
    // What a fresh look at the file finds scheduled (opened with the real clock, so nothing is delivered).
    std::vector<int> ScheduledMessages() {
        NotificationStore store(StorePath(), [] { return int64_t{0}; });
        std::vector<int> messages;
        for (const auto& s : store.scheduled()) messages.push_back(s.notification.message);
        return messages;
    }
    void Background(bool paused) {
        engine::InputEvent e;
        e.type = paused ? engine::InputEvent::Type::Pause : engine::InputEvent::Type::Resume;
        world.input().Queue(e);
        Frame();
    }
};

}  // namespace

TEST_F(Notifications, PauseSchedulesTheThreeRemindersOnceAndResumeCancelsThem) {
    LocalNotificationManager* manager = LocalNotificationManager::instance();
    Frame();
    Background(true);
    EXPECT_EQ(ScheduledMessages(), (std::vector<int>{200, 201, 202}));
    const auto scheduled = Events("notification_scheduled");
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(Field(scheduled[0], "delay"), "86400");
    EXPECT_EQ(Field(scheduled[1], "delay"), "259200");
    EXPECT_EQ(Field(scheduled[2], "delay"), "604800");

    // Focus loss followed by minimising, and a quit after that: never more than three.
    manager->OnApplicationPause(true);
    EXPECT_EQ(ScheduledMessages().size(), 3u);
    Background(false);
    EXPECT_TRUE(ScheduledMessages().empty());
}

TEST_F(Notifications, EachReminderCarriesItsTextIconsAndFireTime) {
    LocalNotificationManager* manager = LocalNotificationManager::instance();
    const int64_t before = engine::Device::NowUnixSeconds();
    manager->OnApplicationPause(true);
    NotificationStore store(StorePath(), [] { return int64_t{0}; });
    ASSERT_EQ(store.scheduled().size(), 3u);
    const auto& first = store.scheduled()[0];
    EXPECT_EQ(first.notification.text, "one day");
    EXPECT_EQ(first.notification.title, "Pie Party");
    EXPECT_EQ(first.notification.small_icon, "icon_s");
    EXPECT_EQ(first.notification.large_icon, "icon_l");
    EXPECT_EQ(first.channel, "Pie Party");
    EXPECT_GE(first.notification.fire_time, before + 86400);
    EXPECT_LE(first.notification.fire_time, engine::Device::NowUnixSeconds() + 86400);
    const auto channels = store.GetChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].importance, ads::eImportance::High);
}

TEST_F(Notifications, WithoutTheManagerAPauseSchedulesNothing) {
    Background(true);
    Background(false);
    Background(true);
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
    EXPECT_TRUE(Events("notification_scheduled").empty());
}

TEST_F(Notifications, PlayerBelowTheLockingLevelGetsNoManager) {
    SaveDataHolder::instance()->system_data.firstLocalNoticed = false;
    LocalNotificationManager::UnlockAtLevel(2);
    EXPECT_FALSE(LocalNotificationManager::IsAvailable());
    EXPECT_FALSE(SaveDataHolder::instance()->system_data.firstLocalNoticed);
    LocalNotificationManager::UnlockAtLevel(3);
    EXPECT_TRUE(LocalNotificationManager::IsAvailable());
    EXPECT_TRUE(SaveDataHolder::instance()->system_data.firstLocalNoticed);
}

// A quit schedules the reminders; at the next start the ones whose time has come are
// reported once, the rest are cancelled, and a delivered remembered one marks the record.
TEST_F(Notifications, QuitThenNextStartReportsWhatWasDueAndClearsTheRest) {
    {
        engine::World first;
        first.MakeCurrent();
        first.paths() = world.paths();
        Kelvo::MessageManager::instance()->AddTable("200|one day\n201|three days\n202|seven days\n");
        LocalNotificationManager::instance();
    }  // the quit
    world.MakeCurrent();
    EXPECT_EQ(ScheduledMessages(), (std::vector<int>{200, 201, 202}));
    int first_id = 0;
    {
        NotificationStore look(StorePath(), [] { return int64_t{0}; });
        first_id = look.scheduled()[0].id;
        EXPECT_EQ(look.scheduled()[0].notification.text, "one day");
    }

    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    record.firstLocalNoticed = false;
    record.andFirstLocalNoticedID = first_id;
    UseClockOffset(2 * 86400);
    LocalNotificationManager::instance();
    const auto due = Events("notification_due");
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(Field(due[0], "message"), "200");
    EXPECT_NE(log.find("one day"), std::string::npos);
    EXPECT_TRUE(ScheduledMessages().empty());
    EXPECT_TRUE(record.firstLocalNoticed);
}

TEST(NotificationStoreFile, UnreadableFileStartsEmptyAndIsReplacedWhole) {
    const auto dir = std::filesystem::temp_directory_path() / "pie-ads-notification-store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / NotificationStore::kFileName).string();
    std::string log;
    engine::Log::Capture(&log);
    for (const char* broken : {"{\"scheduled\": [", "{\"scheduled\": [{\"id\": \"one\"}]}", "[]"}) {
        SCOPED_TRACE(broken);
        std::ofstream(path) << broken;
        NotificationStore store(path, [] { return int64_t{100}; });
        EXPECT_TRUE(store.scheduled().empty());
        ads::LocalNotification n;
        n.message = 200;
        n.fire_time = 500;
        const int id = store.SendNotification(n, "Pie Party");
        EXPECT_EQ(store.CheckScheduledNotificationStatus(id), eNotificationStatus::Scheduled);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        NotificationStore again(path, [] { return int64_t{100}; });
        EXPECT_EQ(again.scheduled().size(), 1u);
        EXPECT_EQ(again.CheckScheduledNotificationStatus(id), eNotificationStatus::Scheduled);
        EXPECT_EQ(again.CheckScheduledNotificationStatus(id + 7), eNotificationStatus::Unknown);
    }
    engine::Log::Capture(nullptr);
    EXPECT_NE(log.find("starting with none scheduled"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Scripts send the game to the background and back the way focus loss and minimising do.
TEST(NotificationScript, PauseAndResumeAreScriptCommands) {
    std::string error;
    const auto commands = engine::ParseScript("pause\nwait 3\nresume\n", error);
    ASSERT_TRUE(commands) << error;
    EXPECT_EQ((*commands)[0].kind, engine::ScriptCommand::Kind::Pause);
    EXPECT_EQ((*commands)[2].kind, engine::ScriptCommand::Kind::Resume);
    EXPECT_FALSE(engine::ParseScript("pause now\n", error));
}
