/*
 * Checks how master data tables are merged, searched, parsed from JSON and loaded, first on small
 * tables built in memory and then on the shipped content. The table tests call Append, Find,
 * Remove and ParseTable directly. The loading tests and the ShippedTables tests create a
 * DataTestWorld, run the LoadAll coroutine on it to its end and then read the registered tables by
 * type through Get. The manager is reached through instance(), and its load limit is a static
 * value that outlives a test, so the loading fixture saves and restores it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "DataTestWorld.h"
#include "data/GameEnums.h"
#include "data/MasterDataManager.h"

namespace fs = std::filesystem;

namespace {

using Row = MasterData_BonusLevelData::BonusLevelData;

// The rows go in as given, without Append, so a test can start from a table that holds the same id
// twice.
MasterData_BonusLevelData Table(std::vector<Row> rows) {
    MasterData_BonusLevelData t;
    t.bonusLevelData = std::move(rows);
    return t;
}

// The pairs keep the table's order, so comparing them checks where a row sits as well as what it
// holds.
std::vector<std::pair<int, int>> IdsAndValues(const MasterData_BonusLevelData& t) {
    std::vector<std::pair<int, int>> out;
    for (const Row& r : t.bonusLevelData) out.emplace_back(r.id, r.bonus_level);
    return out;
}

TEST(MasterDataTable, AppendReplacesKnownIdsInPlaceAndAddsNewOnes) {
    // A row starts with its id and has bonus_level third, so {2, 6, 20} shows up below as the pair
    // (2, 20).
    MasterData_BonusLevelData base = Table({{1, 3, 10}, {2, 6, 20}, {3, 9, 30}});
    base.Append(Table({{4, 12, 40}, {2, 6, 21}, {5, 15, 50}}));
    EXPECT_EQ(IdsAndValues(base),
              (std::vector<std::pair<int, int>>{{1, 10}, {2, 21}, {3, 30}, {4, 40}, {5, 50}}));

    // A table of another class is ignored.
    MasterData_LevelData other;
    other.levelData.push_back({1, 1, "x"});
    base.Append(other);
    EXPECT_EQ(base.bonusLevelData.size(), 5u);
}

// Ids are not forced to be unique. Find stops at the first match in table order, while Remove
// erases the matching rows together and returns whether it erased something, which is why the
// second Remove(7) gives false.
TEST(MasterDataTable, DuplicateIdsFindTheFirstAndRemoveAll) {
    MasterData_BonusLevelData t = Table({{7, 1, 100}, {8, 2, 200}, {7, 3, 300}});
    ASSERT_NE(t.Find(7), nullptr);
    EXPECT_EQ(t.Find(7)->bonus_level, 100);
    EXPECT_EQ(t.Find(9), nullptr);
    EXPECT_TRUE(t.Remove(7));
    EXPECT_EQ(IdsAndValues(t), (std::vector<std::pair<int, int>>{{8, 200}}));
    EXPECT_FALSE(t.Remove(7));

    // Merging into a table with a duplicate replaces only the first of them.
    MasterData_BonusLevelData dup = Table({{7, 1, 100}, {7, 3, 300}});
    // The value 500 overwrites the row that held 100, the one Find(7) would return; the row with
    // 300 stays behind it.
    dup.Append(Table({{7, 5, 500}}));
    EXPECT_EQ(IdsAndValues(dup), (std::vector<std::pair<int, int>>{{7, 500}, {7, 300}}));
}

TEST(MasterDataTable, ReaderTakesFractionalStatLevelsAsTheyAre) {
    std::string error;
    // The first argument picks the table class: 4 gives playerStatusPieCount rows here, and 1
    // gives skin rows in the tests below. A refused text comes back as null with the reason in
    // error.
    auto parsed = MasterDataManager::ParseTable(
        4, R"({"playerStatusPieCount":[{"id":1,"level":2.5,"count":9},{"id":2,"level":2,"count":4}]})",
        error);
    ASSERT_NE(parsed, nullptr) << error;
    // The static_cast is checked by nobody at run time, so the class named here has to match the
    // number passed to ParseTable.
    const auto& rows = static_cast<MasterData_PlayerStatusPieCount&>(*parsed).playerStatusPieCount;
    // The way the callers look a stat level up: exact floating-point equality.
    auto find = [&](int stat_level) -> int {
        // Exact equality works because small whole numbers and 2.5 have exact float forms. For
        // find(2) the first row compares 2.5 with 2.0 and is passed over, and the second row
        // returns 4; no row equals 3.0, so find(3) falls through to -1.
        for (const auto& r : rows)
            if (r.level == static_cast<float>(stat_level)) return r.count;
        return -1;
    };
    EXPECT_EQ(rows[0].level, 2.5f);
    EXPECT_EQ(find(2), 4);
    EXPECT_EQ(find(3), -1);
}

TEST(MasterDataTable, ReaderRefusesTablesOfTheWrongShape) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The cases go from the outside in: the text as a whole, the top-level type, the key, the row
    // list, a row, and last a single cell. Cells are not converted, so the text "1" is no integer,
    // and 3000000000 is refused because an int column ends at 2147483647.
    for (const Case& c : {Case{"empty", ""}, Case{"not JSON", "skin: 1"}, Case{"array", "[]"},
                          Case{"wrong key", R"({"skins":[]})"}, Case{"rows not a list", R"({"skin":{}})"},
                          Case{"row not an object", R"({"skin":[1]})"},
                          Case{"text in an int column", R"({"skin":[{"id":"1"}]})"},
                          Case{"fraction in an int column", R"({"skin":[{"id":1.5}]})"},
                          Case{"int out of range", R"({"skin":[{"id":3000000000}]})"}}) {
        std::string error;
        EXPECT_EQ(MasterDataManager::ParseTable(1, c.text, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Both numbers are valid doubles and go out of range when narrowed to float, whose largest
    // finite value is about 3.4e38. Without a range check they would not fit the column.
    for (const char* level : {"1e300", "-1e39"}) {
        std::string error;
        const std::string text = std::string(R"({"playerStatusPieCount":[{"id":1,"level":)") + level + "}]}";
        EXPECT_EQ(MasterDataManager::ParseTable(4, text, error), nullptr) << "float out of range " << level;
        // The message has to name the column, so that a bad cell can be found in a long content
        // file.
        EXPECT_NE(error.find("'level'"), std::string::npos) << error;
    }
    std::string error;
    // Unknown keys are skipped both inside a row and beside the row list, even when they hold an
    // array. The row gives no resource_id, so that field keeps its initial value.
    auto ok = MasterDataManager::ParseTable(1, R"({"skin":[{"id":4,"futureColumn":[1]}],"note":"x"})", error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(static_cast<MasterData_Skin&>(*ok).skin[0].resource_id, 0) << "a missing column keeps 0";
}

// The result is the processor count less one, raised to one where needed: 8 gives 7, but 0 and 1
// would give -1 and 0, leaving no room for a load to start.
TEST(MasterDataTable, LoadMaxCountIsProcessorsLessOneAtLeastOne) {
    EXPECT_EQ(MasterDataManager::LoadMaxCountFor(0), 1);
    EXPECT_EQ(MasterDataManager::LoadMaxCountFor(1), 1);
    EXPECT_EQ(MasterDataManager::LoadMaxCountFor(2), 1);
    EXPECT_EQ(MasterDataManager::LoadMaxCountFor(8), 7);
}

class MasterDataLoading : public ::testing::Test {
protected:
    void SetUp() override { saved_max = MasterDataManager::__LOAD_MAX_COUNT; }
    // Runs after the test body, also when an ASSERT left it early. Ending the capture matters
    // because a test may have pointed it at a string on its own stack.
    void TearDown() override {
        MasterDataManager::__LOAD_MAX_COUNT = saved_max;
        engine::Log::Capture(nullptr);
    }
    int saved_max = 0;
};

TEST_F(MasterDataLoading, OneProcessorLoadsOneTableAtATime) {
    MasterDataManager::__LOAD_MAX_COUNT = 1;
    DataTestWorld t;
    MasterDataManager* manager = MasterDataManager::instance();
    Kelvo::Routine load = Kelvo::Co::Run(manager->LoadAll());
    int most_in_flight = 0, frames = 0;
    // The cap of 3000 frames turns a load that hangs into a failed ASSERT below instead of an
    // endless loop.
    while (Kelvo::Co::IsRun(load) && frames < 3000) {
        // The sample is taken between frames and skipped while loadingCount equals kTableCount, so
        // those frames do not enter the maximum.
        if (manager->loadingCount() < static_cast<int>(MasterDataManager::kTableCount))
            most_in_flight = std::max(most_in_flight, manager->asyncCount());
        t.Frame();
        ++frames;
        // The pause gives work running beside the frame loop real time to advance; over 3000
        // frames it adds up to at least 0.6 seconds.
        usleep(200);
    }
    ASSERT_FALSE(Kelvo::Co::IsRun(load));
    // Equality checks both sides: more than one table in flight breaks the limit, and zero would
    // mean that the loop saw no load at work.
    EXPECT_EQ(most_in_flight, 1);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_NE(manager->Get<MasterData_StageData>(), nullptr);
    EXPECT_NE(manager->Get<MasterData_DailySpin>(), nullptr);
}

TEST_F(MasterDataLoading, MissingAndBrokenFilesRegisterNothingAndLoadingEnds) {
    DataTestWorld t;
    const fs::path content = t.saveDir / "content";
    const fs::path package = content / MasterDataManager::kPackagePath;
    // The copy step does not create missing parent directories, so the nested target has to exist
    // first. Working on a copy lets the test damage files without touching the source tree.
    fs::create_directories(package);
    fs::copy(std::string(PIE_SOURCE_DIR) + "/content/" + MasterDataManager::kPackagePath, package,
             fs::copy_options::recursive);
    // Three different failures follow: a missing file, JSON that stops in the middle of a row, and
    // well-formed JSON with text in an integer column. Each stream is a temporary that closes at
    // the end of its statement, so the content is on disk before loading begins.
    fs::remove(package / "skin.json");
    std::ofstream(package / "level_data.json") << R"({"levelData":[{"id":1,"token":)";
    std::ofstream(package / "bonus_level_data.json") << R"({"bonusLevelData":[{"id":"one"}]})";
    t.world.paths().contentDir = content.string();

    std::string log;
    engine::Log::Capture(&log);
    MasterDataManager* manager = MasterDataManager::instance();
    ASSERT_TRUE(t.RunToEnd(manager->LoadAll()));
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->Get<MasterData_Skin>(), nullptr);
    EXPECT_EQ(manager->Get<MasterData_LevelData>(), nullptr);
    EXPECT_EQ(manager->Get<MasterData_BonusLevelData>(), nullptr);
    // A table with an intact file is still registered, so one bad file costs its own table and not
    // the whole load.
    EXPECT_NE(manager->Get<MasterData_StageData>(), nullptr);
    EXPECT_NE(log.find("master data 'skin'"), std::string::npos) << log;
    EXPECT_NE(log.find("master data 'level_data'"), std::string::npos) << log;
    EXPECT_NE(log.find("master data 'bonus_level_data'"), std::string::npos) << log;
    // The wait the start-up uses lets go as well.
    EXPECT_TRUE(t.RunToEnd(manager->waitLoading, 2));
}

TEST_F(MasterDataLoading, RegisteringTwiceMergesByIdUnlessMergingIsOff) {
    DataTestWorld t;
    MasterDataManager* manager = MasterDataManager::instance();
    // With true, a second table of the same class is merged as Append does it: id 2 changes from 2
    // to 9 in place and id 3 is added. With false, as further down, the earlier rows are dropped
    // and id 5 is left alone.
    manager->Register(std::make_unique<MasterData_BonusLevelData>(Table({{1, 3, 1}, {2, 6, 2}})), true);
    manager->Register(std::make_unique<MasterData_BonusLevelData>(Table({{2, 6, 9}, {3, 9, 3}})), true);
    EXPECT_EQ(IdsAndValues(*manager->Get<MasterData_BonusLevelData>()),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 9}, {3, 3}}));
    manager->Register(std::make_unique<MasterData_BonusLevelData>(Table({{5, 1, 5}})), false);
    EXPECT_EQ(IdsAndValues(*manager->Get<MasterData_BonusLevelData>()),
              (std::vector<std::pair<int, int>>{{5, 5}}));
}

// The shipped content: what the screens rely on.
class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {}
    // gtest skips the test body after a fatal failure in SetUp, so the tests below start with
    // loading finished. The world is a member and therefore exists before this runs.
    void SetUp() override {
        manager = MasterDataManager::instance();
        ASSERT_TRUE(t.RunToEnd(manager->LoadAll()));
    }
    DataTestWorld t;
    MasterDataManager* manager = nullptr;
};

TEST_F(ShippedTables, SkinsComeInTwoGroupsEachStartingWithItsDefault) {
    const auto* table = manager->Get<MasterData_Skin>();
    ASSERT_NE(table, nullptr);
    std::map<int, std::vector<MasterData_Skin::Skin>> groups;
    std::set<int> ids;
    // Starting at -1 lets a first row of type 0 pass, and the comparison allows equal neighbours.
    // Grouping by type matters because the player record's first run opens the first skin of each
    // type.
    int last_type = -1;
    for (const auto& row : table->skin) {
        EXPECT_GE(row.type, last_type) << "rows are ordered by type";
        last_type = row.type;
        groups[row.type].push_back(row);
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
    }
    ASSERT_EQ(groups.size(), 2u);
    for (auto& [type, rows] : groups) {
        SCOPED_TRACE(type);
        EXPECT_GE(rows.size(), 10u);
        EXPECT_EQ(rows.front().resource_id, 1);
        EXPECT_EQ(rows.front().release_count, 0);
        std::set<int> kinds, resources;
        for (const auto& r : rows) {
            kinds.insert(r.reward_as);
            resources.insert(r.resource_id);
            // The group's default is recognised by address, which works because r is a reference
            // into rows; with a copy the comparison would be true for the default as well. Coin
            // skins other than the default need a positive release_count.
            if (r.reward_as == static_cast<int>(eSkinReward::Coin) && &r != &rows.front()) {
                EXPECT_GT(r.release_count, 0);
            }
        }
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
        // A std::set is sorted, so its first and last elements are the smallest and largest
        // resource ids: they must be exactly 1 and 10.
        EXPECT_EQ(*resources.begin(), 1);
        EXPECT_EQ(*resources.rbegin(), 10);
    }
}

TEST_F(ShippedTables, StatUpgradesCostMoreAsTheyGoAndEndAtZero) {
    // The three row types are separate classes that share field names, so the lambda takes auto.
    // An ASSERT inside it leaves the lambda and not the test.
    auto check = [](const auto& rows) {
        ASSERT_GE(rows.size(), 3u);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Row i must hold level i + 1, so the levels start at 1 and run without gaps or
            // repeats.
            EXPECT_EQ(rows[i].level, static_cast<float>(i + 1));
            // The last row is left out because its cost must be 0, checked after the loop. Costs
            // such as 10, 20, 0 pass, while 10, 10, 0 fail, since the cost has to rise;
            // restriction_level may stay equal.
            if (i + 1 < rows.size()) {
                EXPECT_GT(rows[i].cost, 0);
                if (i > 0) {
                    EXPECT_GT(rows[i].cost, rows[i - 1].cost);
                    EXPECT_GE(rows[i].restriction_level, rows[i - 1].restriction_level);
                }
            }
        }
        EXPECT_EQ(rows.back().cost, 0);
    };
    check(manager->Get<MasterData_PlayerStatusPieCount>()->playerStatusPieCount);
    check(manager->Get<MasterData_PlayerStatusThrowPower>()->playerStatusThrowPower);
    check(manager->Get<MasterData_PlayerStatusCoinRecoveryrate>()->playerStatusCoinRecoveryrate);
    EXPECT_EQ(manager->Get<MasterData_PlayerStatusThrowPower>()->playerStatusThrowPower[0].power, 100);
}

TEST_F(ShippedTables, WheelLevelsAndStagesAreComplete) {
    const auto* spin = manager->Get<MasterData_DailySpin>()->Find(1);
    ASSERT_NE(spin, nullptr);
    // The four arrays are parallel: entry i of each belongs together, so they need one common
    // length for a shared index to work.
    const size_t n = spin->array_reward_type.size();
    EXPECT_EQ(spin->array_reward_value.size(), n);
    EXPECT_EQ(spin->array_weight.size(), n);
    EXPECT_EQ(spin->array_frame_num.size(), n);
    int width = 0;
    for (size_t i = 0; i < n; ++i) {
        width += spin->array_frame_num[i];
        EXPECT_GE(spin->array_reward_type[i], 0);
        EXPECT_LE(spin->array_reward_type[i], 3);
    }
    EXPECT_EQ(width, 20);

    const auto* levels = manager->Get<MasterData_LevelData>();
    for (int level = 1; level <= 99; ++level) {
        const auto* row = levels->Find(level);
        ASSERT_NE(row, nullptr) << level;
        EXPECT_FALSE(row->token.empty());
    }
    // In and out tokens go into the same set, so a token may not serve twice in one role, nor once
    // in each.
    std::set<std::string> tokens;
    for (const auto& row : manager->Get<MasterData_StageData>()->stageData) {
        EXPECT_GE(row.stage, 0);
        EXPECT_LE(row.stage, 5);
        EXPECT_TRUE(tokens.insert(row.in_token).second);
        EXPECT_TRUE(tokens.insert(row.out_token).second);
    }
    // The + 1 - 1 cancels out, so the stored level must be a multiple of 3. A stored 3 belongs to
    // bonus level 4 and a stored 6 to level 7, the levels for which SystemSaveData::IsBonusLevel
    // can be true.
    for (const auto& row : manager->Get<MasterData_BonusLevelData>()->bonusLevelData)
        EXPECT_EQ((row.level + 1 - 1) % 3, 0) << "bonus levels are 4, 7, 10, ...";
    const auto& pies = manager->Get<MasterData_StageLevelMinimalPie>()->stageLevelMinimalPie;
    EXPECT_EQ(pies.size(), 99u);
}

}  // namespace
