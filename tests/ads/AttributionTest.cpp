#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdsWorld.h"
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

    // Everything in the outbox file, in order.
    std::vector<Sent> Outbox() {
        std::vector<Sent> sent;
        std::ifstream in(dir / ads::AttributionOutbox::kFileName);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            sent.push_back({j.at("kind"), j.at("token"), j.at("level"), j.at("stage")});
        }
        return sent;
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
    AttributionReporter::TrackStageIn(1, 1);
    AttributionReporter::TrackStageOut(1, 3);
    const std::vector<Sent> expected = {
        {"stage_in", StageRow(1, 1).in_token, 1, 1}, {"stage_out", StageRow(1, 1).out_token, 1, 1},
        {"stage_in", StageRow(1, 2).in_token, 1, 2}, {"stage_out", StageRow(1, 2).out_token, 1, 2},
        {"stage_in", StageRow(1, 3).in_token, 1, 3}, {"stage_out", StageRow(1, 3).out_token, 1, 3},
    };
    EXPECT_EQ(Outbox(), expected);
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
    size_t saves = 0;
    for (const auto* e : Events("save"))
        if (Field(e, "record").find(SaveDataHolder::kSystemName) != std::string::npos) ++saves;
    EXPECT_EQ(saves, 1u);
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
    EXPECT_EQ(keys, (std::vector<std::string>{"kind", "level", "stage", "time", "token"}));
    EXPECT_EQ(j.at("time"), 1700000000);
    const auto mirrored = Events("attribution");
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(Field(mirrored[0], "token"), StageRow(1, 1).in_token);
    EXPECT_EQ(Field(mirrored[0], "kind"), "stage_in");
    EXPECT_EQ(mirrored[0]->fields.size(), 4u);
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
