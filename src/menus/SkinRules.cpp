/*
 * Works on the master skin table and the player record passed in, and keeps no state of its own.
 * Rows feeds the searches, IsBuySkin is the shared test for a purchase, and a purchase runs from
 * Buy through Unlock to Equip. A missing table behaves like an empty one: nothing is found,
 * buyable or offered.
 */
#include "menus/SkinRules.h"

#include <algorithm>

#include "data/MasterDataManager.h"
#include "data/SystemSaveData.h"

const std::vector<SkinRules::Skin>* SkinRules::Rows() {
    MasterDataManager* master = MasterDataManager::instance();
    const MasterData_Skin* table = master ? master->Get<MasterData_Skin>() : nullptr;
    return table ? &table->Rows() : nullptr;
}

const SkinRules::Skin* SkinRules::Find(int32_t skin_id) {
    if (const auto* rows = Rows())
        for (const Skin& row : *rows)
            if (row.id == skin_id) return &row;
    return nullptr;
}

// A skin without an entry in skinList counts as locked. With a price of 500, a balance of 500
// passes and 499 does not. The reward kind is not looked at, so IsBuy and NewSkinPick filter for
// coin skins themselves.
bool SkinRules::IsBuySkin(const SystemSaveData& record, const Skin& row) {
    if (row.release_count <= 0 || record.coinNum() < row.release_count) return false;
    for (const SaveData_Skin& skin : record.skinList)
        if (skin.id == row.id) return !skin.isOpen;
    return true;
}

bool SkinRules::IsBuy(SystemSaveData& record) {
    if (const auto* rows = Rows())
        for (const Skin& row : *rows)
            if (row.reward_as == static_cast<int32_t>(eSkinReward::Coin) && IsBuySkin(record, row)) return true;
    return false;
}

void SkinRules::Equip(SystemSaveData& record, const Skin& row) {
    if (row.type == static_cast<int32_t>(eSkin::Equipment))
        record.pie_skinId = row.id;
    else
        record.chara_skinId = row.id;
}

bool SkinRules::Buy(SystemSaveData& record, const Skin& row) {
    if (!IsBuySkin(record, row)) return false;
    record.coinNum(record.coinNum() - row.release_count);
    Unlock(record, row);
    return true;
}

void SkinRules::Unlock(SystemSaveData& record, const Skin& row) {
    record.FindSkin(row.id).isOpen = true;
    Equip(record, row);
}

void SkinRules::AddCoins(SystemSaveData& record, int32_t coins) {
    // Summed in 64 bits so the cap sees the true value: 2147483000 + 1000 gives 2147484000, cut to
    // 2147483647. A negative amount adds 0.
    const int64_t sum = static_cast<int64_t>(record.coinNum()) + std::max(0, coins);
    record.coinNum(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
}

int SkinRules::RandomUnlockIndex(int locked_count, std::mt19937& random) {
    if (locked_count <= 0) return -1;
    // Handled apart because the draw below would get the range 0 to -1, which the distribution
    // does not allow. With 4 locked skins it draws 0 to 2 and returns 1 to 3.
    if (locked_count == 1) return 0;
    // Drawn among the locked skins without the first one, as the game has always done.
    return 1 + std::uniform_int_distribution<int>(0, locked_count - 2)(random);
}

const SkinRules::Skin* SkinRules::NewSkinPick(SystemSaveData& record, const std::vector<int32_t>& offered_ids) {
    if (record.level < 2) return nullptr;
    const auto* rows = Rows();
    if (!rows) return nullptr;
    const Skin* kept = nullptr;
    for (const Skin& row : *rows) {
        if (row.reward_as != static_cast<int32_t>(eSkinReward::Coin)) continue;
        if (std::find(offered_ids.begin(), offered_ids.end(), row.id) != offered_ids.end()) continue;
        if (!IsBuySkin(record, row)) continue;
        if (!kept) {
            kept = &row;
            continue;
        }
        const bool row_pie = row.type == static_cast<int32_t>(eSkin::Equipment);
        const bool kept_pie = kept->type == static_cast<int32_t>(eSkin::Equipment);
        // A thrower skin always wins over a pie skin, whatever the table order.
        if (row_pie != kept_pie) {
            if (!row_pie) kept = &row;
            continue;
        }
        // On equal prices the later row wins: with thrower A at 300, a pie at 100 and thrower B at
        // 300, A is kept, the pie skipped, then B replaces A.
        if (row.release_count <= kept->release_count) kept = &row;
    }
    return kept;
}
