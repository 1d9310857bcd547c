/*
 * Holds the parts of the save records that depend on settings, the skin table or the other record.
 * After a load, OnLoaded() either starts a first run or repairs the skins of an existing player,
 * and an empty skin list is what tells the two apart. The attribution record takes its start from
 * the player record, so that one must be loaded first.
 */
#include "data/SystemSaveData.h"

#include <algorithm>

#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "data/SkinCollection.h"
#include "engine/World.h"

void SystemSaveData::coinNum(int32_t value) {
    // With a maximum of 999, setting 1200 stores 999.
    coin_num = std::min(value, GameConstant::SettingsOrDefault().MaxCoinNum);
}

void SystemSaveData::rareCoinNum(int32_t value) {
    rare_coin = std::min(value, GameConstant::SettingsOrDefault().MaxRareCoinNum);
}

namespace {
const MasterData_Skin* SkinTable() {
    if (!engine::World::current()) return nullptr;
    MasterDataManager* manager = MasterDataManager::instance();
    return manager ? manager->Get<MasterData_Skin>() : nullptr;
}
}  // namespace

int32_t SystemSaveData::GetReourceIdFromMasterData(int32_t skin_id) {
    const MasterData_Skin* table = SkinTable();
    const MasterData_Skin::Skin* row = table ? table->Find(skin_id) : nullptr;
    // An unknown skin, a missing table and a number below 2 all give 1.
    if (!row || row->resource_id < 2) return 1;
    return row->resource_id;
}

void SystemSaveData::OnLoaded() {
    const MasterData_Skin* table = SkinTable();
    if (!skinList.empty()) {
        // An existing player's record: its progress stays, its skins are held to the table.
        if (!table) return;
        const std::string changes = SkinCollection::Repair(*this, *table);
        if (!changes.empty())
            engine::Log::Warning("save: the skin collection did not match the skin table; repaired (", changes, ")");
        return;
    }
    isAgreePolicy = false;
    firstLocalNoticed = false;
    language = Kelvo::MessageManager::eLanguage::US;
    option_flag = 0;
    stage = 1;
    level = 1;
    bonusPlayedLevel = 1;
    bonusPlayCount = 0;
    skinList.clear();
    // The list stays empty, so the next load of this record takes the first-run path again.
    if (!table) {
        engine::Log::Warning("save: no skin table; the skin collection stays empty until a start with one");
        return;
    }
    SkinCollection::Build(*this, *table);
}

void SaveData_Attribution::OnLoaded() {
    if (!engine::World::current()) return;
    // A tracked level of 12 gives both codes 129. Run before the player record is loaded, this
    // would store 9 from the default level 0, and a code other than 0 is not derived again.
    if (SaveDataHolder* holder = SaveDataHolder::instance()) OnLoaded(holder->system_data);
}
