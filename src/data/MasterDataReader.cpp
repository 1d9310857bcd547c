// Reading the table files. Kept apart from the loading routines so the table
// reader can be built and fuzzed on its own.
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "data/MasterDataManager.h"

using nlohmann::json;

namespace {

// A refused column ends here. The exception passes through RowReader and Parse and becomes the
// error text in ParseTable, so it must stay a std::exception. The text names the column but not
// the row.
[[noreturn]] void Wrong(const char* key, const char* expected) {
    throw std::runtime_error(std::string("column '") + key + "' is not " + expected);
}

int32_t ReadInt(const char* key, const json& v) {
    // Only whole-number literals pass: 5 is read, while 5.0 and "5" are refused, because the JSON
    // library keeps them as a float and a string.
    if (!v.is_number_integer()) Wrong(key, "an integer");
    // The library holds a non-negative literal as unsigned and a negative one as signed, so each
    // is compared in its own type. Read as signed, 18446744073709551615 would turn into -1 and
    // pass. 2147483647 is accepted and 2147483648 is not.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int32_t>::max()))
        Wrong(key, "in range");
    return v.get<int32_t>();
}

// A missing column keeps the row's initial value, an unknown one is ignored,
// a value of the wrong type makes the whole table unreadable.
struct RowReader {
    const json& in;
    // Null means that the column is absent. A column holding JSON null is found, and then fails
    // its reader's type check.
    const json* Get(const char* key) const {
        const auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }
    void operator()(const char* key, int32_t& field) {
        if (const json* v = Get(key)) field = ReadInt(key, *v);
    }
    void operator()(const char* key, float& field) {
        if (const json* v = Get(key)) {
            if (!v->is_number()) Wrong(key, "a number");
            // Beyond the float range the conversion itself would go wrong.
            const double value = v->get<double>();
            // 1e39 fits a double but lies past the largest float, about 3.4e38, so it is refused
            // instead of cast.
            if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
                Wrong(key, "a number in range");
            field = static_cast<float>(value);
        }
    }
    void operator()(const char* key, std::string& field) {
        if (const json* v = Get(key)) {
            if (!v->is_string()) Wrong(key, "a text");
            field = v->get<std::string>();
        }
    }
    void operator()(const char* key, std::vector<int32_t>& field) {
        if (const json* v = Get(key)) {
            if (!v->is_array()) Wrong(key, "a list of integers");
            // The file's list replaces what the field held; an empty list leaves it empty.
            field.clear();
            for (const json& item : *v) field.push_back(ReadInt(key, item));
        }
    }
};

// Each row class has its own Fields overload, which Parse reaches through the row's type; the
// member's type then picks the RowReader operator. A new column needs both a member and a line
// here: a member without a line keeps its initial value and nothing reports it.
template <typename V>
void Fields(MasterData_DailySpin::DailySpin& r, V& v) {
    v("id", r.id);
    v("array_reward_type", r.array_reward_type);
    v("array_reward_value", r.array_reward_value);
    v("array_weight", r.array_weight);
    v("array_frame_num", r.array_frame_num);
}
template <typename V>
void Fields(MasterData_Skin::Skin& r, V& v) {
    v("id", r.id);
    v("sort", r.sort);
    v("reward_as", r.reward_as);
    v("type", r.type);
    v("resource_id", r.resource_id);
    v("release_count", r.release_count);
}
template <typename V>
void Fields(MasterData_SkinAdsCountStep::SkinAdsCountStep& r, V& v) {
    v("id", r.id);
    v("count", r.count);
    v("release_count", r.release_count);
}
template <typename V>
void Fields(MasterData_SkinCoinGachaStep::SkinCoinGachaStep& r, V& v) {
    v("id", r.id);
    v("count", r.count);
    // The key is matched letter for letter. Respelling it here without changing the file would
    // make the column count as missing and leave 0, with no error.
    v("pice", r.pice);
}
template <typename V>
void Fields(MasterData_PlayerStatusPieCount::PlayerStatusPieCount& r, V& v) {
    v("id", r.id);
    // A float member, so 1.5 is accepted here; the integer level of LevelData would refuse it.
    v("level", r.level);
    v("count", r.count);
    v("cost", r.cost);
    v("restriction_level", r.restriction_level);
}
template <typename V>
void Fields(MasterData_PlayerStatusThrowPower::PlayerStatusThrowPower& r, V& v) {
    v("id", r.id);
    v("level", r.level);
    v("power", r.power);
    v("cost", r.cost);
    v("restriction_level", r.restriction_level);
}
template <typename V>
void Fields(MasterData_PlayerStatusCoinRecoveryrate::PlayerStatusCoinRecoveryrate& r, V& v) {
    v("id", r.id);
    v("level", r.level);
    v("recoveryrate", r.recoveryrate);
    v("cost", r.cost);
    v("restriction_level", r.restriction_level);
}
template <typename V>
void Fields(MasterData_LevelData::LevelData& r, V& v) {
    v("id", r.id);
    v("level", r.level);
    v("token", r.token);
}
template <typename V>
void Fields(MasterData_StageLevelMinimalPie::StageLevelMinimalPie& r, V& v) {
    v("id", r.id);
    v("stage_level", r.stage_level);
    v("pie_count", r.pie_count);
}
template <typename V>
void Fields(MasterData_BonusLevelData::BonusLevelData& r, V& v) {
    v("id", r.id);
    v("level", r.level);
    v("bonus_level", r.bonus_level);
}
template <typename V>
void Fields(MasterData_StageData::StageData& r, V& v) {
    v("id", r.id);
    v("level", r.level);
    v("stage", r.stage);
    v("in_token", r.in_token);
    v("out_token", r.out_token);
}

// A table file: one JSON object whose key `array_key` holds the rows.
template <typename Table>
std::unique_ptr<MasterData_Base> Parse(const char* array_key, std::string_view text) {
    json in;
    try {
        in = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!in.is_object()) throw std::runtime_error("not a JSON object");
    const auto it = in.find(array_key);
    // A list without rows passes and gives an empty table, unlike the null that ParseTable returns
    // on failure.
    if (it == in.end() || !it->is_array())
        throw std::runtime_error(std::string("no row list '") + array_key + "'");
    // Owned here until the last row is read, so a throw midway drops the rows read so far and no
    // partial table gets out.
    auto table = std::make_unique<Table>();
    for (const json& item : *it) {
        if (!item.is_object()) throw std::runtime_error("a row is not an object");
        // A fresh row for each item, so a missing column takes the initial value and not that of
        // the row before.
        typename std::remove_reference_t<decltype(table->Rows())>::value_type row;
        RowReader reader{item};
        Fields(row, reader);
        // Ids are not compared: rows sharing one all stay, in file order, and Find gives the
        // first.
        table->Rows().push_back(std::move(row));
    }
    return table;
}

struct TableFile {
    const char* file;
    std::unique_ptr<MasterData_Base> (*parse)(std::string_view text);
};

// The position here is the index that TableFile and ParseTable take. A new table needs its entry
// and a higher kTableCount together: a surplus entry does not compile, while a missing one would
// leave a null file name and a null parse pointer at the end.
const TableFile kTables[MasterDataManager::kTableCount] = {
    {"daily_spin", [](std::string_view t) { return Parse<MasterData_DailySpin>("dailySpin", t); }},
    {"skin", [](std::string_view t) { return Parse<MasterData_Skin>("skin", t); }},
    {"skin_ads_count_step",
     [](std::string_view t) { return Parse<MasterData_SkinAdsCountStep>("skinAdsCountStep", t); }},
    {"skin_coin_gacha_step",
     [](std::string_view t) { return Parse<MasterData_SkinCoinGachaStep>("skinCoinGachaStep", t); }},
    {"player_status_pie_count",
     [](std::string_view t) { return Parse<MasterData_PlayerStatusPieCount>("playerStatusPieCount", t); }},
    {"player_status_throw_power",
     [](std::string_view t) {
         return Parse<MasterData_PlayerStatusThrowPower>("playerStatusThrowPower", t);
     }},
    {"player_status_coin_recoveryrate",
     [](std::string_view t) {
         return Parse<MasterData_PlayerStatusCoinRecoveryrate>("playerStatusCoinRecoveryrate", t);
     }},
    {"level_data", [](std::string_view t) { return Parse<MasterData_LevelData>("levelData", t); }},
    {"stage_level_minimal_pie",
     [](std::string_view t) { return Parse<MasterData_StageLevelMinimalPie>("stageLevelMinimalPie", t); }},
    {"bonus_level_data",
     [](std::string_view t) { return Parse<MasterData_BonusLevelData>("bonusLevelData", t); }},
    {"stage_data", [](std::string_view t) { return Parse<MasterData_StageData>("stageData", t); }},
};

}  // namespace

const char* MasterDataManager::TableFile(size_t index) {
    return index < kTableCount ? kTables[index].file : "";
}

// Exceptions from the parser and the row checks stop here and become a null result plus a reason.
// Success does not clear `error`, so callers must judge by the returned pointer.
std::unique_ptr<MasterData_Base> MasterDataManager::ParseTable(size_t index, std::string_view text,
                                                               std::string& error) {
    if (index >= kTableCount) {
        error = "no such table";
        return nullptr;
    }
    try {
        return kTables[index].parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}
