/*
 * Checks the rules that the player record and the attribution record apply to their own values:
 * coin caps, option bits, bonus and tutorial levels, skin entries, the first-run setup and stage
 * codes. Many tests work on a record on the stack. Those that need skins create a DataTestWorld
 * and register a small table, which the record then reads through MasterDataManager.
 * GameConstant::settings is shared by the whole process, so the test that replaces it clears it
 * again.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "DataTestWorld.h"
#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"

namespace {

using eOptionFlag = SystemSaveData::eOptionFlag;

MasterData_Skin::Skin SkinRow(int id, int type, int resource_id = 1) {
    MasterData_Skin::Skin row;
    row.id = id;
    row.type = type;
    row.resource_id = resource_id;
    return row;
}

// Passing false replaces a skin table registered before, so its rows cannot mix with the ones
// given here.
void RegisterSkins(std::vector<MasterData_Skin::Skin> rows) {
    auto table = std::make_unique<MasterData_Skin>();
    table->skin = std::move(rows);
    MasterDataManager::instance()->Register(std::move(table), false);
}

TEST(PlayerRecord, CoinsAndKeysAreCappedByTheSettings) {
    // With no settings object the caps come from a default GameSettings. Clearing it first makes
    // the test independent of what ran before.
    GameConstant::settings.reset();
    SystemSaveData d;
    // The cap is applied when the value is stored: the setter changes coin_num itself, as the
    // direct reads of the field show.
    d.coinNum(GameSettings().MaxCoinNum + 10);
    EXPECT_EQ(d.coinNum(), GameSettings().MaxCoinNum);
    d.coinNum(120);
    EXPECT_EQ(d.coin_num, 120);
    d.rareCoinNum(5);
    EXPECT_EQ(d.rareCoinNum(), 3);

    auto custom = std::make_shared<GameSettings>();
    custom->MaxCoinNum = 100;
    custom->MaxRareCoinNum = 9;
    // The record already exists when the settings change, so the caps are looked up at each call.
    // Now 150 becomes 100, and 5 rare coins fit under the limit of 9.
    GameConstant::settings = custom;
    d.coinNum(150);
    d.rareCoinNum(5);
    EXPECT_EQ(d.coin_num, 100);
    EXPECT_EQ(d.rare_coin, 5);
    GameConstant::settings.reset();
}

TEST(PlayerRecord, OptionFlagsAreBitsAndNegativeMeansNone) {
    SystemSaveData d;
    // BGMOff is bit value 1 and VibrationOff is 2. Setting one leaves the other alone, so the
    // field goes from 2 to 3 and, once VibrationOff is cleared, to 1.
    d.setOptionFlag(eOptionFlag::VibrationOff, true);
    EXPECT_EQ(d.option_flag, 2);
    EXPECT_TRUE(d.isOptionFlag(eOptionFlag::VibrationOff));
    EXPECT_FALSE(d.isOptionFlag(eOptionFlag::BGMOff));
    d.setOptionFlag(eOptionFlag::BGMOff, true);
    d.setOptionFlag(eOptionFlag::VibrationOff, false);
    EXPECT_EQ(d.option_flag, 1);
    // In two's complement -1 has all its bits set, so a bare bit test would report both options as
    // on; the sign has to be looked at first.
    d.option_flag = -1;
    EXPECT_FALSE(d.isOptionFlag(eOptionFlag::BGMOff));
    EXPECT_FALSE(d.isOptionFlag(eOptionFlag::VibrationOff));
}

TEST(PlayerRecord, BonusLevelsAndTutorial) {
    struct Case {
        int level, bonusPlayed;
        bool bonus;
    };
    // Bonus levels follow from level 4 in steps of 3, so 100 counts because 99 divides by 3. A
    // bonus level is offered until it has been played: level 4 is true while the last played one
    // is 1, and false once it is 4.
    for (const Case& c : {Case{1, 1, false}, Case{2, 1, false}, Case{3, 1, false}, Case{4, 1, true},
                          Case{4, 4, false}, Case{5, 4, false}, Case{6, 1, false}, Case{7, 4, true},
                          Case{7, 7, false}, Case{10, 7, true}, Case{100, 97, true}}) {
        SystemSaveData d;
        d.level = c.level;
        d.bonusPlayedLevel = c.bonusPlayed;
        EXPECT_EQ(d.IsBonusLevel(), c.bonus) << "level " << c.level << ", played at " << c.bonusPlayed;
    }
    SystemSaveData d;
    d.level = 2;
    EXPECT_TRUE(d.IsTutorial());
    d.pie_count_level = 2;
    EXPECT_FALSE(d.IsTutorial());
    // Putting pie_count_level back leaves the level as the one reason for the answer. The tutorial
    // needs both a low level and an untouched pie count.
    d.pie_count_level = 1;
    d.level = 3;
    EXPECT_FALSE(d.IsTutorial());
}

TEST(PlayerRecord, FindSkinAddsALockedEntryOnce) {
    SystemSaveData d;
    // The result is a reference to the stored entry and not a copy, so opening the skin through it
    // is seen by the next lookup.
    SaveData_Skin& added = d.FindSkin(14);
    EXPECT_EQ(added.id, 14);
    EXPECT_FALSE(added.isOpen);
    EXPECT_FALSE(added.isNew);
    added.isOpen = true;
    EXPECT_TRUE(d.FindSkin(14).isOpen);
    EXPECT_EQ(d.skinList.size(), 1u);
}

// A screen holds the entry of one skin while it looks up others (a prize that
// unlocks one skin and checks the rest); the held entry must stay the record's.
TEST(PlayerRecord, AnEntryHeldFromFindSkinSurvivesLaterLookups) {
    SystemSaveData d;
    d.FindSkin(1);
    SaveData_Skin& held = d.FindSkin(2);
    // A container that moves its elements when it grows would leave the held reference dangling.
    // skinList therefore needs appends that keep elements in place, as std::deque has them. The
    // two entries from before and these 100 make the 102 checked below.
    for (int32_t id = 100; id < 200; ++id) d.FindSkin(id);  // unknown ids: each appends
    held.isOpen = true;
    EXPECT_EQ(held.id, 2);
    EXPECT_TRUE(d.FindSkin(2).isOpen);
    EXPECT_EQ(d.skinList.size(), 102u);
    EXPECT_NE(d.ToJsonText().find(R"({"id":2,"openCount":0,"isOpen":true,"isNew":false})"), std::string::npos);
}

TEST(PlayerRecord, FirstRunOpensAndSelectsTheFirstSkinOfEachKind) {
    DataTestWorld t;
    RegisterSkins({SkinRow(1, 0), SkinRow(2, 0), SkinRow(3, 0), SkinRow(11, 1), SkinRow(12, 1)});
    SystemSaveData d;
    d.level = 9;
    d.isAgreePolicy = true;
    d.firstLocalNoticed = true;
    d.option_flag = 3;
    d.coin_num = 500;
    // An empty skinList is what marks a first run. OnLoaded then adds an entry per table row,
    // opens the first of each type and resets the fields set above, apart from the coins.
    d.OnLoaded();
    ASSERT_EQ(d.skinList.size(), 5u);
    std::vector<int> open;
    for (const SaveData_Skin& s : d.skinList) {
        if (s.isOpen) open.push_back(s.id);
        EXPECT_FALSE(s.isNew);
    }
    EXPECT_EQ(open, (std::vector<int>{1, 11}));
    EXPECT_EQ(d.chara_skinId, 1);
    EXPECT_EQ(d.pie_skinId, 11);
    EXPECT_EQ(d.level, 1);
    EXPECT_FALSE(d.isAgreePolicy);
    EXPECT_FALSE(d.firstLocalNoticed);
    EXPECT_EQ(d.option_flag, 0);
    EXPECT_EQ(d.coin_num, 500) << "the first-run rule leaves coins alone";

    // A record that has skins is an existing player's and stays as it is.
    d.level = 6;
    // If the first-run rule ran again, it would lock this skin and put the level back to 1.
    d.skinList[1].isOpen = true;
    d.OnLoaded();
    EXPECT_EQ(d.level, 6);
    EXPECT_TRUE(d.skinList[1].isOpen);
}

TEST(PlayerRecord, FirstRunWithThreeKindsSelectsTheLastGroupsFirstSkin) {
    DataTestWorld t;
    RegisterSkins({SkinRow(1, 0), SkinRow(11, 1), SkinRow(12, 1), SkinRow(21, 2)});
    SystemSaveData d;
    d.OnLoaded();
    // The first type sets chara_skinId and later types set pie_skinId, so 21 overwrites 11. Both
    // skins are still opened.
    EXPECT_EQ(d.pie_skinId, 21);
    EXPECT_TRUE(d.FindSkin(11).isOpen);
    EXPECT_TRUE(d.FindSkin(21).isOpen);
}

TEST(PlayerRecord, FirstRunWithoutSkinTableStaysAFirstRun) {
    DataTestWorld t;
    SystemSaveData d;
    // With no table there is nothing to add, and the list stays empty. The record thus still
    // counts as a first run when it is loaded again later.
    d.OnLoaded();
    EXPECT_TRUE(d.skinList.empty());
}

TEST(PlayerRecord, ResourceIdFallsBackToOne) {
    {
        DataTestWorld t;
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(2), 1) << "no skin table";
        // Row 1 has resource_id 0, which counts as not set and gives 1, the same answer as for a
        // missing row or a missing table.
        RegisterSkins({SkinRow(1, 0, 0), SkinRow(2, 0, 1), SkinRow(3, 0, 2), SkinRow(4, 0, 10)});
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(1), 1);
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(2), 1);
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(3), 2);
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(4), 10);
        EXPECT_EQ(SystemSaveData::GetReourceIdFromMasterData(99), 1) << "no row";
    }
}

TEST(AttributionRecord, StartsAfterTheLastReportedLevel) {
    SystemSaveData system;
    // A code is the level times 10 plus the stage. Level 12 gives 129, which lies after the codes
    // of its stages 120 to 125 and before 130, the first code of level 13.
    system.attributionTrackedLevel = 12;
    SaveData_Attribution fresh;
    fresh.OnLoaded(system);
    EXPECT_EQ(fresh.in_code, 129);
    EXPECT_EQ(fresh.out_code, 129);

    SaveData_Attribution reported;
    // Codes that are already set win over the level in the player record, so progress reported in
    // the middle of a level is kept.
    reported.in_code = 41;
    reported.out_code = 40;
    reported.OnLoaded(system);
    EXPECT_EQ(reported.in_code, 41);
    EXPECT_EQ(reported.out_code, 40);
    EXPECT_EQ(SaveData_Attribution::StageToCode(7, 3), 73);
}

// Codes of levels far beyond the int range stay at its end instead of wrapping round.
TEST(AttributionRecord, CodesOfHugeLevelsDoNotOverflow) {
    SystemSaveData system;
    // The result would be 2147483659, while an int32_t ends at 2147483647, so the sum has to be
    // made in a wider type and then limited.
    system.attributionTrackedLevel = 214748365;  // * 10 + 9 is past the int range
    SaveData_Attribution fresh;
    fresh.OnLoaded(system);
    EXPECT_EQ(fresh.in_code, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(fresh.out_code, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveData_Attribution::StageToCode(std::numeric_limits<int32_t>::min(), 0),
              std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaveData_Attribution::StageToCode(SystemSaveData::kLevelMax, SystemSaveData::kStageMax),
              SaveData_Attribution::kCodeMax);
}

TEST(AttributionRecord, HolderFormUsesTheLoadedPlayerRecord) {
    DataTestWorld t;
    SaveDataHolder* holder = SaveDataHolder::instance();
    // OnLoaded without an argument reads the holder's own system_data, so the player record has to
    // be in place before the attribution record is loaded.
    holder->system_data.attributionTrackedLevel = 3;
    holder->attribution_data.OnLoaded();
    EXPECT_EQ(holder->attribution_data.in_code, 39);
}

}  // namespace
