#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "AdsWorld.h"
#include "ads/AdServiceFactory.h"
#include "ads/AttributionOutbox.h"
#include "ads/AttributionReporter.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"

namespace {

struct Sent {
    std::string kind, token;
    int level, stage;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << s.kind << " " << s.token << " " << s.level << "-" << s.stage;
}

class Attribution : public AdsWorld {
protected:
    Attribution() {
        for (const char* table : {"level_data", "stage_data"}) LoadTable(table);
        const std::string path = (dir / ads::AttributionOutbox::kFileName).string();
        AttributionReporter::Use(std::make_unique<ads::AttributionOutbox>(
            [path] { return path; }, [] { return int64_t{1700000000}; }));
        // A new player: nothing reported yet.
        holder().system_data.attributionTrackedLevel = 0;
        holder().attribution_data = SaveData_Attribution{};
        holder().attribution_data.OnLoaded(holder().system_data);
    }
    ~Attribution() override { AttributionReporter::Use(nullptr); }

    SaveDataHolder& holder() { return *SaveDataHolder::instance(); }

    void LoadTable(const std::string& name) {
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Parameter/" + name +
                         ".json");
        std::stringstream text;
        text << in.rdbuf();
        for (size_t i = 0; i < MasterDataManager::kTableCount; ++i) {
            if (name != MasterDataManager::TableFile(i)) continue;
            std::string error;
            auto table = MasterDataManager::ParseTable(i, text.str(), error);
            ASSERT_TRUE(table) << error;
            MasterDataManager::instance()->Register(std::move(table), false);
        }
    }
    // Replaces the level table by one with these (id, token) rows.
    void UseLevelRows(const std::vector<std::pair<int, std::string>>& rows) {
        auto table = std::make_unique<MasterData_LevelData>();
        for (const auto& [id, token] : rows) table->levelData.push_back({id, id, token});
        MasterDataManager::instance()->Register(std::move(table), false);
    }
    void UseStageRows(const std::vector<std::tuple<int, int, std::string>>& rows) {
        auto table = std::make_unique<MasterData_StageData>();
        int id = 1;
        for (const auto& [level, stage, name] : rows)
            table->stageData.push_back({id++, level, stage, name + "_in", name + "_out"});
        MasterDataManager::instance()->Register(std::move(table), false);
    }

    std::filesystem::path OutboxPath() const { return dir / ads::AttributionOutbox::kFileName; }
    // Every line of the outbox file, in order; a line that is not a whole JSON object fails the test.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(OutboxPath());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object()) ADD_FAILURE() << "unreadable outbox line: " << line;
            lines.push_back(std::move(j));
        }
        return lines;
    }
    // Everything in the outbox file, in order.
    std::vector<Sent> Outbox() {
        std::vector<Sent> sent;
        for (const auto& j : Lines())
            if (j.is_object()) sent.push_back({j.at("kind"), j.at("token"), j.at("level"), j.at("stage")});
        return sent;
    }
    size_t Saves(const char* record) {
        size_t saves = 0;
        for (const auto* e : Events("save"))
            if (Field(e, "record").find(record) != std::string::npos) ++saves;
        return saves;
    }
    const MasterData_StageData::StageData& StageRow(int level, int stage) {
        for (const auto& row : MasterDataManager::instance()->Get<MasterData_StageData>()->Rows())
            if (row.level == level && row.stage == stage) return row;
        throw std::runtime_error("no stage row");
    }
};

}  // namespace

// Level 1 stage 1: its entered event at the level's start, its left event (and nothing
// else) at the stage's clear, with the tokens of the stage table; replays send nothing.
TEST_F(Attribution, FirstStageIsEnteredThenLeftOnce) {
    AttributionReporter::TrackStageIn(1, 1);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"stage_in", StageRow(1, 1).in_token, 1, 1}}));
    AttributionReporter::TrackStageOut(1, 1);
    AttributionReporter::TrackStageIn(1, 1);
    AttributionReporter::TrackStageOut(1, 1);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"stage_in", StageRow(1, 1).in_token, 1, 1},
                                           {"stage_out", StageRow(1, 1).out_token, 1, 1}}));
    EXPECT_EQ(holder().attribution_data.in_code, 11);
    EXPECT_EQ(holder().attribution_data.out_code, 11);
}

// A stage left without having been entered (skipped) still gets its entered event first.
TEST_F(Attribution, SkippedStagesAreEnteredBeforeTheyAreLeft) {
    UseStageRows({{1, 1, "s1"}, {1, 2, "s2"}, {1, 3, "s3"}});
    AttributionReporter::TrackStageIn(1, 1);
    AttributionReporter::TrackStageOut(1, 3);
    const std::vector<Sent> expected = {
        {"stage_in", "s1_in", 1, 1}, {"stage_out", "s1_out", 1, 1}, {"stage_in", "s2_in", 1, 2},
        {"stage_out", "s2_out", 1, 2}, {"stage_in", "s3_in", 1, 3}, {"stage_out", "s3_out", 1, 3},
    };
    EXPECT_EQ(Outbox(), expected);
}

// A level played through, as the play screen reports it, then the next level entered: each stage
// the level has is entered and left once, and nothing is reported for a stage it does not have.
TEST_F(Attribution, PlayingALevelReportsTheStagesItHasAndNoOthers) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> stages;  // as the play screen passes them: a bonus level is its stage 0
        int next_level, next_stage;
    };
    const Case cases[] = {
        {"a bonus level, then the same level's own two stages", 4, {0, 1, 2}, 5, 1},
        {"a level of two stages", 2, {1, 2}, 3, 1},
        {"a level of five stages, before a bonus level", 60, {1, 2, 3, 4, 5}, 61, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(OutboxPath());
        holder().attribution_data.in_code = holder().attribution_data.out_code =
            SaveData_Attribution::StageToCode(c.level - 1, 9);
        std::vector<Sent> expected;
        for (int stage : c.stages) {
            AttributionReporter::TrackStageIn(c.level, stage);
            AttributionReporter::TrackStageOut(c.level, stage);
            expected.push_back({"stage_in", StageRow(c.level, stage).in_token, c.level, stage});
            expected.push_back({"stage_out", StageRow(c.level, stage).out_token, c.level, stage});
        }
        AttributionReporter::TrackStageIn(c.next_level, c.next_stage);
        expected.push_back(
            {"stage_in", StageRow(c.next_level, c.next_stage).in_token, c.next_level, c.next_stage});
        EXPECT_EQ(Outbox(), expected);
    }
}

TEST_F(Attribution, JumpingLevelsReportsEachMissingLevelOnceInOrderAndSavesAtOnce) {
    holder().system_data.attributionTrackedLevel = 3;
    const auto* levels = MasterDataManager::instance()->Get<MasterData_LevelData>();
    AttributionReporter::TrackLevel(6);
    AttributionReporter::TrackLevel(6);
    AttributionReporter::TrackLevel(5);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"level", levels->Find(4)->token, 4, 0},
                                           {"level", levels->Find(5)->token, 5, 0},
                                           {"level", levels->Find(6)->token, 6, 0}}));
    EXPECT_EQ(holder().system_data.attributionTrackedLevel, 6);
    // The advance was written to the system record straight away, once.
    EXPECT_EQ(Saves(SaveDataHolder::kSystemName), 1u);
}

TEST_F(Attribution, EmptyTokenIsPassedOverButCountsAsReported) {
    UseLevelRows({{1, "aaa"}, {2, ""}, {3, "ccc"}});
    AttributionReporter::TrackLevel(2);
    EXPECT_EQ(holder().system_data.attributionTrackedLevel, 2);
    AttributionReporter::TrackLevel(3);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"level", "aaa", 1, 0}, {"level", "ccc", 3, 0}}));
}

// A bonus level has stage 0: the rows with stage 0 of that level, after the stages before it.
TEST_F(Attribution, BonusLevelReportsItsStageZeroRows) {
    UseStageRows({{3, 1, "l3s1"}, {3, 2, "l3s2"}, {4, 0, "bonus4"}, {4, 1, "l4s1"}});
    holder().attribution_data.in_code = holder().attribution_data.out_code = 32;
    AttributionReporter::TrackStageIn(4, 0);
    AttributionReporter::TrackStageOut(4, 0);
    EXPECT_EQ(Outbox(),
              (std::vector<Sent>{{"stage_in", "bonus4_in", 4, 0}, {"stage_out", "bonus4_out", 4, 0}}));
}

// A new attribution record beside a player who has reported level 5 starts behind it.
TEST_F(Attribution, NewRecordOfAnExistingPlayerStartsBehindTheReportedLevel) {
    holder().system_data.attributionTrackedLevel = 5;
    holder().attribution_data = SaveData_Attribution{};
    holder().attribution_data.OnLoaded(holder().system_data);
    AttributionReporter::TrackStageIn(5, 3);
    AttributionReporter::TrackStageOut(5, 4);
    EXPECT_TRUE(Outbox().empty());
    AttributionReporter::TrackStageIn(6, 1);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"stage_in", StageRow(6, 1).in_token, 6, 1}}));
}

// Each outbox line holds exactly kind, token, level, stage and time, and the run's events mirror it.
TEST_F(Attribution, OutboxLinesAndEventsCarryNoMoreThanTheEvent) {
    // By the time the record says the event was sent, the outbox holds it.
    size_t lines_at_save = 0;
    const int id = world.events().AddListener([&](const engine::EventLog::Record& r) {
        const std::string* record = r.Find("record");
        if (r.event == "save" && record &&
            record->find(SaveDataHolder::kAttributionName) != std::string::npos)
            lines_at_save = Outbox().size();
    });
    AttributionReporter::TrackStageIn(1, 1);
    world.events().RemoveListener(id);
    EXPECT_EQ(lines_at_save, 1u);
    std::ifstream in(dir / ads::AttributionOutbox::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto j = nlohmann::json::parse(line);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"kind", "level", "seq", "stage", "time", "token"}));
    EXPECT_EQ(j.at("time"), 1700000000);
    EXPECT_EQ(j.at("seq"), 4 * 11 + 1);
    const auto mirrored = Events("attribution");
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(Field(mirrored[0], "token"), StageRow(1, 1).in_token);
    EXPECT_EQ(Field(mirrored[0], "kind"), "stage_in");
    EXPECT_EQ(Field(mirrored[0], "seq"), "45");
    EXPECT_EQ(mirrored[0]->fields.size(), 5u);
}

// An outbox that cannot be written (here a directory stands where the file goes): nothing counts as
// sent, in memory or on the disk, and the same events go out once it can be written again.
TEST_F(Attribution, FailedOutboxWriteKeepsTheProgressWhereItWas) {
    std::filesystem::create_directory(OutboxPath());
    AttributionReporter::TrackStageIn(1, 1);
    AttributionReporter::TrackStageOut(1, 1);
    AttributionReporter::TrackLevel(1);
    EXPECT_EQ(holder().attribution_data.in_code, 9);
    EXPECT_EQ(holder().attribution_data.out_code, 9);
    EXPECT_EQ(holder().system_data.attributionTrackedLevel, 0);
    EXPECT_EQ(Saves(SaveDataHolder::kAttributionName), 0u);
    EXPECT_EQ(Saves(SaveDataHolder::kSystemName), 0u);
    EXPECT_TRUE(Events("attribution").empty());
    EXPECT_NE(log.find("attribution: '" + OutboxPath().string() + "' is a directory"), std::string::npos) << log;

    std::filesystem::remove(OutboxPath());
    AttributionReporter::TrackStageOut(1, 1);
    AttributionReporter::TrackLevel(1);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"stage_in", StageRow(1, 1).in_token, 1, 1},
                                           {"stage_out", StageRow(1, 1).out_token, 1, 1},
                                           {"level", MasterDataManager::instance()
                                                         ->Get<MasterData_LevelData>()
                                                         ->Find(1)
                                                         ->token,
                                            1, 0}}));
    EXPECT_EQ(holder().attribution_data.out_code, 11);
    EXPECT_EQ(holder().system_data.attributionTrackedLevel, 1);
}

// A link planted where the outbox goes (to a file of the player's, to a device) or a FIFO nobody
// reads: nothing is appended through it or waited for, it stays as it is, one log line says what it
// is, and nothing counts as sent until the outbox can be written.
TEST_F(Attribution, PlantedLinksAndFifosAtTheOutboxAreLeftAloneAndReported) {
    const auto victim = dir / "victim";
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* reported;
    } cases[] = {
        {"link to a file", [&] { std::filesystem::create_symlink(victim, OutboxPath()); }, "is a symbolic link"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/null", OutboxPath()); }, "is a symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(OutboxPath().c_str(), 0600), 0); }, "is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(victim) << "not yours\n";
        log.clear();
        c.plant();
        const auto kind = std::filesystem::symlink_status(OutboxPath()).type();
        AttributionReporter::TrackStageIn(1, 1);
        EXPECT_EQ(std::filesystem::symlink_status(OutboxPath()).type(), kind);
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours\n");
        EXPECT_EQ(holder().attribution_data.in_code, 9);
        EXPECT_TRUE(Events("attribution").empty());
        EXPECT_NE(log.find("attribution: '" + OutboxPath().string() + "' " + c.reported), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        std::filesystem::remove(OutboxPath());
    }
    AttributionReporter::TrackStageIn(1, 1);
    EXPECT_EQ(Outbox(), (std::vector<Sent>{{"stage_in", StageRow(1, 1).in_token, 1, 1}}));
}

// A last line cut off by a crash is dropped (with a log line) before the next append, which starts
// on a line of its own; an append the disk cuts short is taken back whole and sent again later.
TEST_F(Attribution, TornLinesNeverReachTheOutbox) {
    const std::string whole = R"({"kind":"stage_in","level":1,"seq":45,"stage":1,"time":1,"token":"x"})";
    std::ofstream(OutboxPath()) << whole << "\n" << R"({"kind":"stage_out","lev)";
    AttributionReporter::TrackStageIn(1, 1);
    EXPECT_NE(log.find("attribution: dropped a torn last line"), std::string::npos) << log;
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].dump(), nlohmann::json::parse(whole).dump());
    EXPECT_EQ(Lines()[1].at("token"), StageRow(1, 1).in_token);

    // A file size limit a few bytes past the end: the next append is cut off part way.
    const auto size = std::filesystem::file_size(OutboxPath());
    struct Limit {
        rlimit old{};
        void (*handler)(int) = nullptr;
        Limit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &old);
            handler = signal(SIGXFSZ, SIG_IGN);
            rlimit cut = old;
            cut.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &cut);
        }
        ~Limit() {
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, handler);
        }
    };
    {
        Limit limit(size + 10);
        AttributionReporter::TrackStageOut(1, 1);
    }
    EXPECT_EQ(std::filesystem::file_size(OutboxPath()), size);
    EXPECT_EQ(holder().attribution_data.out_code, 9);
    AttributionReporter::TrackStageOut(1, 1);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2].at("token"), StageRow(1, 1).out_token);
}

// The events went out, then the progress was lost (a kill before its save): the events sent again
// carry the numbers they had, and an event first sent after the loss never takes a number of one
// that was lost. So whoever reads the outbox and drops repeated numbers gets every event once.
TEST_F(Attribution, AnEventSentAgainCarriesItsNumberAndNoOtherEventDoes) {
    UseStageRows({{1, 1, "s1"}, {1, 2, "s2"}, {2, 1, "t1"}});
    UseLevelRows({{1, "one"}, {2, "two"}});
    AttributionReporter::TrackStageIn(1, 1);
    const SaveData_Attribution saved = holder().attribution_data;
    AttributionReporter::TrackStageOut(1, 1);
    holder().attribution_data = saved;  // its save never reached the disk
    AttributionReporter::TrackStageIn(1, 2);
    AttributionReporter::TrackStageOut(1, 2);
    AttributionReporter::TrackLevel(1);
    holder().system_data.attributionTrackedLevel = 0;  // lost as well
    AttributionReporter::TrackLevel(2);
    AttributionReporter::TrackStageIn(2, 1);

    std::map<std::string, int64_t> seq_of;   // kind and token -> number
    std::map<int64_t, std::string> event_of;  // number -> kind and token
    for (const auto& line : Lines()) {
        const std::string event = line.at("kind").get<std::string>() + " " + line.at("token").get<std::string>();
        const int64_t seq = line.at("seq");
        EXPECT_EQ(seq_of.emplace(event, seq).first->second, seq) << event;
        EXPECT_EQ(event_of.emplace(seq, event).first->second, event) << seq;
    }
    EXPECT_EQ(Lines().size(), 9u) << "stage_out s1 and level one went out twice";
    EXPECT_EQ(seq_of.size(), 7u);
    // Numbers grow with the progress: dropping the repeats leaves the events in the order played.
    std::vector<std::string> once;
    std::set<int64_t> seen;
    for (const auto& line : Lines())
        if (seen.insert(line.at("seq").get<int64_t>()).second) once.push_back(line.at("token"));
    EXPECT_EQ(once, (std::vector<std::string>{"s1_in", "s1_out", "s2_in", "s2_out", "one", "two", "t1_in"}));
}

// With no world there is no save directory: the stand-ins write nothing anywhere, least of all in
// the working directory, and say so.
TEST(AttributionWithoutWorld, NothingIsWrittenOutsideTheSaveDirectory) {
    ASSERT_EQ(engine::World::current(), nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "pie-ads-no-world";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string log;
    engine::Log::Capture(&log);
    {
        auto outbox = ads::MakeAttributionService();
        outbox->SendEvent({"stage_in", "abc", 1, 1, 45});
        EXPECT_FALSE(outbox->Flush());
        auto reminders = ads::MakeLocalNotificationService();
        ads::LocalNotification n;
        n.message = 200;
        EXPECT_GT(reminders->SendNotification(n, "Pie Party"), 0);
        reminders->CancelAllNotifications();
    }
    engine::Log::Capture(nullptr);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << std::filesystem::directory_iterator(dir)->path();
    EXPECT_NE(log.find("attribution: no save directory"), std::string::npos) << log;
    std::filesystem::remove_all(dir);
}

// Leaving an earlier stage after a later one was entered keeps the later entered event sent.
TEST_F(Attribution, LeavingAnEarlierStageNeverLowersTheEnteredCode) {
    AttributionReporter::TrackStageIn(1, 3);
    AttributionReporter::TrackStageOut(1, 2);
    EXPECT_EQ(holder().attribution_data.in_code, 13);
    EXPECT_EQ(holder().attribution_data.out_code, 12);
    const size_t sent = Outbox().size();
    AttributionReporter::TrackStageIn(1, 3);
    EXPECT_EQ(Outbox().size(), sent);
}
