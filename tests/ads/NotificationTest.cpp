#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>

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
                path, [seconds] { return engine::Device::nowUnixSeconds() + seconds; });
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
    const int64_t before = engine::Device::nowUnixSeconds();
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
    EXPECT_LE(first.notification.fire_time, engine::Device::nowUnixSeconds() + 86400);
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
    // Numbers no int holds (reading them as ints would be undefined or wrap), and an id held twice.
    for (const char* broken : {"{\"scheduled\": [", "{\"scheduled\": [{\"id\": \"one\"}]}", "[]",
                               "{\"scheduled\": [{\"id\": 1e20, \"fire_time\": 500}]}",
                               "{\"scheduled\": [{\"id\": 4294967297, \"fire_time\": 500}]}",
                               "{\"scheduled\": [{\"id\": 3, \"fire_time\": 500}, {\"id\": 3, \"fire_time\": 600}]}"}) {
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

namespace {

// A store's file in a directory of its own, and the log of the test.
class StoreFile : public ::testing::Test {
protected:
    StoreFile() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Log::Capture(&log);
    }
    ~StoreFile() override {
        engine::Log::Capture(nullptr);
        std::filesystem::remove_all(dir);
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // How many times the log names this.
    size_t Mentions(const std::string& part) const {
        size_t lines = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++lines;
        return lines;
    }
    // A reminder not yet due for the clock of `Open`.
    static ads::LocalNotification Later(int message) {
        ads::LocalNotification n;
        n.message = message;
        n.fire_time = 1000;
        return n;
    }
    std::unique_ptr<NotificationStore> Open() const {
        return std::make_unique<NotificationStore>(path.string(), [] { return int64_t{100}; });
    }
    // What a pause and a resume ask of the store, and a pause again.
    static void Use(NotificationStore& store) {
        store.RegisterChannel({"Pie Party", "Pie Party", "reminders", ads::eImportance::High});
        for (int round = 0; round < 2; ++round) {
            for (int message : {200, 201, 202}) {
                const int id = store.SendNotification(Later(message), "Pie Party");
                EXPECT_EQ(store.CheckScheduledNotificationStatus(id), eNotificationStatus::Scheduled);
            }
            if (round == 0) store.CancelAllNotifications();
        }
        EXPECT_EQ(store.scheduled().size(), 3u);
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pie-ads-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::filesystem::path path = dir / NotificationStore::kFileName;
    std::string log;
};

}  // namespace

// Something planted where the store's file goes (a link, a link to an endless device, a FIFO that
// nobody writes) is not waited for, read or written through: the reminders live in memory for the
// run, the thing stays as it was, and one log line says what it is.
TEST_F(StoreFile, LinksAndFifosAtTheFileAreLeftAloneAndReportedOnce) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* reported;
    };
    const auto victim = dir / "victim";
    const Case cases[] = {
        {"link to a file", [&] { std::filesystem::create_symlink(victim, path); }, "is a symbolic link"},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "is a symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        Write(victim, "{\"next_id\": 7}\n");
        log.clear();
        c.plant();
        const auto kind = std::filesystem::symlink_status(path).type();
        Use(*Open());
        EXPECT_EQ(Read(victim), "{\"next_id\": 7}\n");
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
        EXPECT_EQ(Mentions("notifications: '" + path.string() + "' " + c.reported), 1u) << log;
        EXPECT_EQ(Mentions("notifications:"), 1u) << log;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "a temporary was left";
    }
}

// A link at the temporary name the store once wrote through: the store's writes never touch it.
TEST_F(StoreFile, ALinkAtTheOldTemporaryNameIsNeverWrittenThrough) {
    const auto victim = dir / "victim";
    Write(victim, "not yours");
    const auto temporary = path.string() + ".tmp";
    std::filesystem::create_symlink(victim, temporary);
    Use(*Open());
    EXPECT_EQ(Read(victim), "not yours");
    EXPECT_TRUE(std::filesystem::is_symlink(temporary));
    EXPECT_EQ(Open()->scheduled().size(), 3u);
}

// A file far larger than the store ever writes is not read (nor held in memory) and is replaced by
// the store's own at its next write; one just within the bound is read.
TEST_F(StoreFile, AFileAboveTheBoundIsNotReadAndIsReplaced) {
    Write(path, "");
    std::filesystem::resize_file(path, NotificationStore::kMaxFileBytes + 1);
    {
        auto store = Open();
        EXPECT_TRUE(store->scheduled().empty());
        EXPECT_EQ(Mentions("notifications: '" + path.string() + "' is " +
                           std::to_string(NotificationStore::kMaxFileBytes + 1) + " bytes"),
                  1u)
            << log;
        Use(*store);
    }
    EXPECT_LT(std::filesystem::file_size(path), 4096u) << "the store's own file is under 2 KB";
    EXPECT_EQ(Open()->scheduled().size(), 3u);

    std::string within = R"({"scheduled": [{"id": 9, "fire_time": 1000, "message": 200}]})";
    within += std::string(NotificationStore::kMaxFileBytes - within.size(), ' ');
    Write(path, within);
    ASSERT_EQ(std::filesystem::file_size(path), NotificationStore::kMaxFileBytes);
    EXPECT_EQ(Open()->CheckScheduledNotificationStatus(9), eNotificationStatus::Scheduled);
}

// Ids are positive ints: past the largest they start again at 1, skipping the ids still scheduled
// or remembered as delivered, and the count goes on from there after the next start.
TEST_F(StoreFile, IdsStartAgainAtOnePastTheLargestAndSkipThoseInUse) {
    constexpr int kLast = std::numeric_limits<int>::max();
    const std::string max = std::to_string(kLast);
    struct Case {
        const char* name;
        std::string file;
        std::vector<int> ids;  // the next three handed out, then the one after a new start
    };
    const Case cases[] = {
        {"next is the largest", R"({"next_id": )" + max + "}", {kLast, 1, 2, 3}},
        {"the largest is held",
         R"({"next_id": 5, "scheduled": [{"id": )" + max + R"(, "fire_time": 1000}]})",
         {1, 2, 3, 4}},
        {"the first ones are in use",
         R"({"next_id": )" + max +
             R"(, "scheduled": [{"id": 1, "fire_time": 1000}, {"id": 3, "fire_time": 1000}], "delivered": [2]})",
         {kLast, 4, 5, 6}},
        {"negative ids of old", R"({"next_id": -2147483647, "scheduled": [{"id": -2147483648, "fire_time": 1000}]})",
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, c.file);
        std::vector<int> ids;
        std::vector<int> held;
        {
            auto store = Open();
            for (const auto& s : store->scheduled()) held.push_back(s.id);
            for (int i = 0; i < 3; ++i) ids.push_back(store->SendNotification(Later(200), "Pie Party"));
            for (int id : held) EXPECT_EQ(store->CheckScheduledNotificationStatus(id), eNotificationStatus::Scheduled);
        }
        ids.push_back(Open()->SendNotification(Later(200), "Pie Party"));
        EXPECT_EQ(ids, c.ids);
    }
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
