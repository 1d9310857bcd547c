/*
 * Checks that a saved collection of skins is brought back in line with the master table: its ids,
 * its open flags and the two equipped skins. Small builders turn short literals into a table and a
 * save record, and two readers flatten the record's list into plain id vectors that one assertion
 * can compare. The first test calls the repair directly for a row of cases. The second goes
 * through the record's own load hook, first with no table registered and then with one, so its two
 * halves cannot be swapped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestWorld.h"
#include "data/MasterDataManager.h"
#include "data/SkinCollection.h"
#include "data/SystemSaveData.h"

namespace {

// Thrower skins 1-3, pie skins 11-12: the starters are 1 and 11.
MasterData_Skin Table() {
    MasterData_Skin table;
    // Only the first element names its type. The braces after it cannot be deduced on their own
    // and take their type from that pair.
    for (auto [id, type] : {std::pair{1, 0}, {2, 0}, {3, 0}, {11, 1}, {12, 1}}) {
        MasterData_Skin::Skin row;
        row.id = id;
        row.type = type;
        table.skin.push_back(row);
    }
    return table;
}

struct Skin {
    int id;
    bool open;
};

SystemSaveData Record(const std::vector<Skin>& skins, int chara, int pie) {
    SystemSaveData record;
    for (const Skin& s : skins) {
        SaveData_Skin& entry = record.skinList.emplace_back();
        entry.id = s.id;
        entry.isOpen = s.open;
        entry.isNew = false;
    }
    record.chara_skinId = chara;
    record.pie_skinId = pie;
    return record;
}

// Keeps the list's order, so comparing the result checks the positions as well as the flags.
std::vector<int> OpenIds(const SystemSaveData& record) {
    std::vector<int> open;
    for (const SaveData_Skin& s : record.skinList)
        if (s.isOpen) open.push_back(s.id);
    return open;
}

// Repeats are kept, so an id that the repair failed to merge would show up twice here.
std::vector<int> Ids(const SystemSaveData& record) {
    std::vector<int> ids;
    for (const SaveData_Skin& s : record.skinList) ids.push_back(s.id);
    return ids;
}

}  // namespace

TEST(SkinCollection, RepairHoldsTheCollectionToTheTableAndKeepsUnlocks) {
    const std::vector<Skin> whole = {{1, true}, {2, false}, {3, true}, {11, true}, {12, false}};
    struct Case {
        const char* what;
        std::vector<Skin> skins;
        int chara, pie;
        std::vector<int> ids, open;  // after the repair, in list order
        int want_chara, want_pie;
        bool changed;
    };
    // An equipped skin that is locked, of the other type or unknown falls back to its starter:
    // with 2 and 12 equipped from the whole list, both closed, 1 and 11 are expected. Ids already
    // listed keep their places and absent rows follow in table order, so {1, 11} becomes {1, 11,
    // 2, 3, 12}.
    const Case cases[] = {
        {"a matching collection", whole, 3, 11, {1, 2, 3, 11, 12}, {1, 3, 11}, 3, 11, false},
        {"as a run with a broken table saved it", {{0, false}}, 0, 0, {1, 2, 3, 11, 12}, {1, 11}, 1, 11, true},
        {"closed starters", {{1, false}, {2, true}, {3, false}, {11, false}, {12, false}}, 2, 11,
         {1, 2, 3, 11, 12}, {1, 2, 11}, 2, 11, true},
        {"an unknown id and a repeat whose unlock counts",
         {{1, true}, {99, true}, {2, false}, {3, false}, {2, true}, {11, true}, {12, false}}, 1, 11,
         {1, 2, 3, 11, 12}, {1, 2, 11}, 1, 11, true},
        {"rows the table gained", {{1, true}, {11, true}}, 1, 11, {1, 11, 2, 3, 12}, {1, 11}, 1, 11, true},
        {"a locked skin equipped", whole, 2, 12, {1, 2, 3, 11, 12}, {1, 3, 11}, 1, 11, true},
        {"skins equipped as the other kind", whole, 11, 3, {1, 2, 3, 11, 12}, {1, 3, 11}, 1, 11, true},
        {"an id of nothing equipped", whole, 3, 42, {1, 2, 3, 11, 12}, {1, 3, 11}, 3, 11, true},
    };
    const MasterData_Skin table = Table();
    for (const Case& c : cases) {
        SystemSaveData record = Record(c.skins, c.chara, c.pie);
        record.level = 12;
        const std::string changes = SkinCollection::Repair(record, table);
        // The returned text doubles as the flag: it is empty exactly when the record needed no
        // change.
        EXPECT_EQ(!changes.empty(), c.changed) << c.what << ": " << changes;
        EXPECT_EQ(Ids(record), c.ids) << c.what;
        EXPECT_EQ(OpenIds(record), c.open) << c.what;
        EXPECT_EQ(record.chara_skinId, c.want_chara) << c.what;
        EXPECT_EQ(record.pie_skinId, c.want_pie) << c.what;
        EXPECT_EQ(record.level, 12) << c.what << ": the progress stays";
    }
}

TEST(SkinCollection, LoadingARecordRepairsItOnlyWhenThereIsATable) {
    DataTestWorld t;
    SystemSaveData damaged = Record({{0, false}}, 0, 0);
    damaged.level = 12;
    damaged.isAgreePolicy = true;

    // A copy, so that the second half starts from the same damage whatever this load does to its
    // record.
    SystemSaveData without_table = damaged;
    without_table.OnLoaded();
    EXPECT_EQ(Ids(without_table), std::vector<int>{0}) << "nothing to hold it to: left as it is";

    auto table = std::make_unique<MasterData_Skin>(Table());
    MasterDataManager::instance()->Register(std::move(table), false);
    std::string log;
    // The capture writes into a local string, so it is switched off again before that string goes
    // away.
    engine::Log::Capture(&log);
    damaged.OnLoaded();
    engine::Log::Capture(nullptr);
    EXPECT_EQ(OpenIds(damaged), (std::vector<int>{1, 11}));
    EXPECT_EQ(damaged.chara_skinId, 1);
    EXPECT_EQ(damaged.pie_skinId, 11);
    EXPECT_EQ(damaged.level, 12) << "an existing player's record is not a first run";
    EXPECT_TRUE(damaged.isAgreePolicy);
    EXPECT_NE(log.find("skin collection did not match"), std::string::npos) << log;
}
