#pragma once
// The rules of the skin shop on the player record alone, so the skin list and the
// new-skin offer share them and tests can check them without screens: what can be
// bought, what a purchase or an advertisement's coins do to the record, which skin
// the random unlock and the offer pick.
#include <cstdint>
#include <random>
#include <vector>

#include "data/GameEnums.h"
#include "data/MasterData.h"

class SystemSaveData;

class SkinRules {
public:
    using Skin = MasterData_Skin::Skin;

    // The shipped skin rows, or none.
    static const std::vector<Skin>* Rows();
    static const Skin* Find(int32_t skin_id);

    // A locked skin with a price above 0 that the balance covers.
    static bool IsBuySkin(const SystemSaveData& record, const Skin& row);
    // True when either tab's coin page holds a skin IsBuySkin allows (the title's badge).
    static bool IsBuy(SystemSaveData& record);
    // Puts an open skin on its character: the thrower for a thrower skin, the pies otherwise.
    static void Equip(SystemSaveData& record, const Skin& row);
    // Pays the price, opens and equips the skin; false (and no change) when IsBuySkin does not hold.
    // The caller saves.
    static bool Buy(SystemSaveData& record, const Skin& row);
    // Opens and equips a skin won without paying.
    static void Unlock(SystemSaveData& record, const Skin& row);
    // Adds coins, capped by the record.
    static void AddCoins(SystemSaveData& record, int32_t coins);

    // Index of the winner among `locked_count` locked skins in page order. The first locked
    // skin is never drawn while others remain: it can only be won as the last one left.
    // -1 when nothing is locked.
    static int RandomUnlockIndex(int locked_count, std::mt19937& random);

    // The skin the new-skin offer shows: from level 2 on, a locked coin skin not offered yet
    // whose price is above 0 and within the balance; the cheapest thrower skin before any pie
    // skin, the last in table order among equal prices. None when nothing fits.
    static const Skin* NewSkinPick(SystemSaveData& record, const std::vector<int32_t>& offered_ids);
};
