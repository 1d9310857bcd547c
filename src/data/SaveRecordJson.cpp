// The save records' JSON form. Kept apart from the records' game rules so the
// save decoder can be built and fuzzed on its own.
#include <type_traits>

#include "data/RecordJson.h"
#include "data/SystemSaveData.h"

// The field lists, in declaration order: they give the JSON keys and their order.
template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SaveData_Skin> {
    v("id", r.id);
    v("openCount", r.openCount);
    v("isOpen", r.isOpen);
    v("isNew", r.isNew);
}

// These keys are the file format, so names such as "allCleardLevel" must stay as spelled: after a
// rename, existing saves would no longer fill the field and it would keep its initial value. A
// field added here reads from older saves the same way. "language" goes through the enumeration
// overloads, and "skinList" through the list overloads, which call the skin's Fields for each
// entry.
template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SystemSaveData> {
    v("uid", r.uid);
    v("isAgreePolicy", r.isAgreePolicy);
    v("username", r.username);
    v("firstLocalNoticed", r.firstLocalNoticed);
    v("andFirstLocalNoticedID", r.andFirstLocalNoticedID);
    v("language", r.language);
    v("option_flag", r.option_flag);
    v("last_login_day", r.last_login_day);
    v("last_spin_day", r.last_spin_day);
    v("day_later_ticks", r.day_later_ticks);
    v("attributionTrackedLevel", r.attributionTrackedLevel);
    v("end_game_time", r.end_game_time);
    v("retry_count", r.retry_count);
    v("stage", r.stage);
    v("level", r.level);
    v("bonusPlayedLevel", r.bonusPlayedLevel);
    v("bonusPlayCount", r.bonusPlayCount);
    v("allCleardLevel", r.allCleardLevel);
    v("isLosed", r.isLosed);
    v("coin_num", r.coin_num);
    v("rare_coin", r.rare_coin);
    v("skinList", r.skinList);
    v("chara_skinId", r.chara_skinId);
    v("pie_skinId", r.pie_skinId);
    v("pie_count_level", r.pie_count_level);
    v("throw_power_level", r.throw_power_level);
    v("coin_recoveryrate_level", r.coin_recoveryrate_level);
    v("coinInCurrentLevel", r.coinInCurrentLevel);
    v("coinInCurrentStage", r.coinInCurrentStage);
    v("rareCoinInCurrentLevel", r.rareCoinInCurrentLevel);
    v("rareCoinInCurrentStage", r.rareCoinInCurrentStage);
}

// The overloads differ only in their requires clause. Removing const lets the same list accept the
// const record that Write passes and the mutable one that Read passes.
template <typename Record, typename V>
void Fields(Record& r, V& v) requires std::is_same_v<std::remove_const_t<Record>, SaveData_Attribution> {
    v("in_code", r.in_code);
    v("out_code", r.out_code);
}

// Entries inside skinList do not pass through here; they are written as nested objects by Fields,
// not as JSON text.
std::string SaveData_Skin::ToJsonText() const {
    return record_json::Write(*this);
}
void SaveData_Skin::ReadJsonText(std::string_view text) {
    record_json::Read(*this, text);
}
std::string SystemSaveData::ToJsonText() const {
    return record_json::Write(*this);
}
// Reading does not apply the first-run values; that is left to OnLoaded, which needs the fields
// read first.
void SystemSaveData::ReadJsonText(std::string_view text) {
    record_json::Read(*this, text);
}
std::string SaveData_Attribution::ToJsonText() const {
    return record_json::Write(*this);
}
// A text without "in_code" leaves a new record at 0, which OnLoaded takes as nothing reported yet.
void SaveData_Attribution::ReadJsonText(std::string_view text) {
    record_json::Read(*this, text);
}
