// The save records' JSON form. Kept apart from the records' game rules so the
// save decoder can be built and fuzzed on its own.
#include <type_traits>

#include "data/RecordJson.h"
#include "data/SystemSaveData.h"

namespace {
using record_json::Bounds;
// What the game itself can have written; a file with anything else was damaged
// or edited, and arithmetic on such values could overflow, so the reader brings
// such a value to the nearest bound.
constexpr Bounds kLevels{0, SystemSaveData::kLevelMax};
constexpr Bounds kStages{1, SystemSaveData::kStageMax};
constexpr Bounds kCounts{0, SystemSaveData::kCountMax};
constexpr Bounds kStatLevels{1, SystemSaveData::kStatLevelMax};
constexpr Bounds kDays{0, 99991231};                // year * 10 000 + month * 100 + day
constexpr Bounds kTicks{0, 3155378975999999999};     // 100-ns ticks from the year 1 to the end of 9999
constexpr Bounds kCodes{0, SaveData_Attribution::kCodeMax};
constexpr Bounds kLanguages{0, static_cast<int64_t>(Kelvo::MessageManager::eLanguage::Max) - 1};
}  // namespace

// The field lists, in declaration order: they give the JSON keys and their order.
template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SaveData_Skin> {
    v("id", r.id);
    v("openCount", r.openCount, kCounts);
    v("isOpen", r.isOpen);
    v("isNew", r.isNew);
}

template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SystemSaveData> {
    v("uid", r.uid);
    v("isAgreePolicy", r.isAgreePolicy);
    v("username", r.username);
    v("firstLocalNoticed", r.firstLocalNoticed);
    v("andFirstLocalNoticedID", r.andFirstLocalNoticedID);
    v("language", r.language, kLanguages);
    v("option_flag", r.option_flag);
    v("last_login_day", r.last_login_day, kDays);
    v("last_spin_day", r.last_spin_day, kDays);
    v("day_later_ticks", r.day_later_ticks, kTicks);
    v("attributionTrackedLevel", r.attributionTrackedLevel, kLevels);
    v("end_game_time", r.end_game_time, kTicks);
    v("retry_count", r.retry_count, kCounts);
    v("stage", r.stage, kStages);
    v("level", r.level, kLevels);
    v("bonusPlayedLevel", r.bonusPlayedLevel, kLevels);
    v("bonusPlayCount", r.bonusPlayCount, kCounts);
    v("allCleardLevel", r.allCleardLevel, kLevels);
    v("isLosed", r.isLosed);
    v("coin_num", r.coin_num, kCounts);
    v("rare_coin", r.rare_coin, kCounts);
    v("skinList", r.skinList);
    v("chara_skinId", r.chara_skinId);
    v("pie_skinId", r.pie_skinId);
    v("pie_count_level", r.pie_count_level, kStatLevels);
    v("throw_power_level", r.throw_power_level, kStatLevels);
    v("coin_recoveryrate_level", r.coin_recoveryrate_level, kStatLevels);
    v("coinInCurrentLevel", r.coinInCurrentLevel, kCounts);
    v("coinInCurrentStage", r.coinInCurrentStage, kCounts);
    v("rareCoinInCurrentLevel", r.rareCoinInCurrentLevel, kCounts);
    v("rareCoinInCurrentStage", r.rareCoinInCurrentStage, kCounts);
}

template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SaveData_Attribution> {
    v("in_code", r.in_code, kCodes);
    v("out_code", r.out_code, kCodes);
}

std::string SaveData_Skin::ToJsonText() const {
    return record_json::Write(*this);
}
std::vector<std::string> SaveData_Skin::ReadJsonText(std::string_view text) {
    return record_json::Read(*this, text);
}
std::string SystemSaveData::ToJsonText() const {
    return record_json::Write(*this);
}
std::vector<std::string> SystemSaveData::ReadJsonText(std::string_view text) {
    return record_json::Read(*this, text);
}
std::string SaveData_Attribution::ToJsonText() const {
    return record_json::Write(*this);
}
std::vector<std::string> SaveData_Attribution::ReadJsonText(std::string_view text) {
    return record_json::Read(*this, text);
}
