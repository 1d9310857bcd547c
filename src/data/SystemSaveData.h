#pragma once
// The player's progress (file "system") and how far progress has been
// reported to the attribution service (file "attribution"). Screens change
// the loaded records in place and then call SaveDataHolder's SystemSave() or
// AttributionSave(). The JSON keys are the field names below, in this order.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveDataBase.h"
#include "framework/MessageManager.h"

// One entry of the skin collection.
class SaveData_Skin : public SaveDataBase {
public:
    int32_t id = 0;
    int32_t openCount = 0;
    bool isOpen = false;
    bool isNew = true;

    std::string ToJsonText() const override;
    std::vector<std::string> ReadJsonText(std::string_view text) override;
};

class SystemSaveData : public SaveDataBase {
public:
    // The largest values a file may hold (see the field list's bounds): far above
    // anything a player reaches, low enough that sums and stage codes never overflow.
    static constexpr int32_t kLevelMax = 10'000'000;
    static constexpr int32_t kStageMax = 99;
    static constexpr int32_t kStatLevelMax = 100'000;
    static constexpr int32_t kCountMax = 1'000'000'000;

    // Bit numbers of option_flag.
    enum class eOptionFlag : int32_t { BGMOff = 0, VibrationOff = 1 };

    std::string uid;
    bool isAgreePolicy = false;
    std::string username = "Player1";
    bool firstLocalNoticed = true;
    int32_t andFirstLocalNoticedID = 0;
    Kelvo::MessageManager::eLanguage language = Kelvo::MessageManager::eLanguage::US;
    int32_t option_flag = 0;
    int32_t last_login_day = 0;
    int32_t last_spin_day = 0;
    int64_t day_later_ticks = 0;
    int32_t attributionTrackedLevel = 0;
    int64_t end_game_time = 0;
    int32_t retry_count = 0;
    int32_t stage = 1;
    int32_t level = 1;
    int32_t bonusPlayedLevel = 1;
    int32_t bonusPlayCount = 0;
    int32_t allCleardLevel = 0;
    bool isLosed = false;
    int32_t coin_num = 0;
    int32_t rare_coin = 0;
    // Empty: no collection yet (a first run). A deque, so an entry FindSkin handed
    // out stays valid while later lookups append: screens hold one entry while
    // they look up others.
    std::deque<SaveData_Skin> skinList;
    int32_t chara_skinId = 0;
    int32_t pie_skinId = 0;
    int32_t pie_count_level = 1;
    int32_t throw_power_level = 1;
    int32_t coin_recoveryrate_level = 1;
    int32_t coinInCurrentLevel = 0;
    int32_t coinInCurrentStage = 0;
    int32_t rareCoinInCurrentLevel = 0;
    int32_t rareCoinInCurrentStage = 0;

    // Coins and keys are written only through these; they cap at the settings' maxima.
    int32_t coinNum() const { return coin_num; }
    void coinNum(int32_t value);
    int32_t rareCoinNum() const { return rare_coin; }
    void rareCoinNum(int32_t value);

    bool isOptionFlag(eOptionFlag flag) const;
    void setOptionFlag(eOptionFlag flag, bool is_enable);

    // The entry for a master skin id; an unknown id gets a new locked entry.
    // The reference stays valid until the list is replaced (a load or a first run).
    SaveData_Skin& FindSkin(int32_t skin_master_id);
    bool IsBonusLevel() const;
    bool IsTutorial() const;
    // The skin's visual resource number, never below 1 (1 whenever the master data is missing).
    static int32_t GetReourceIdFromMasterData(int32_t skin_id);

    // First-run rule: a record without skins gets the starting values and one
    // entry per master skin, the first of each kind open and selected.
    void OnLoaded();

    std::string ToJsonText() const override;
    std::vector<std::string> ReadJsonText(std::string_view text) override;
};

class SaveData_Attribution : public SaveDataBase {
public:
    int32_t in_code = 0;
    int32_t out_code = 0;

    // The largest stage code a file may hold.
    static constexpr int32_t kCodeMax = SystemSaveData::kLevelMax * 10 + SystemSaveData::kStageMax;

    // level * 10 + stage, held to the int range for any arguments.
    static int32_t StageToCode(int32_t level, int32_t stage);

    // A record that has reported nothing starts after the last level the
    // player record says was reported, so no stage of it is reported again.
    void OnLoaded();
    void OnLoaded(const SystemSaveData& system);

    std::string ToJsonText() const override;
    std::vector<std::string> ReadJsonText(std::string_view text) override;
};
