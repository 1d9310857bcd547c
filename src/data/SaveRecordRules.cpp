// The player record's rules that need nothing but the record: no world, no
// settings, no tables. Kept apart so the save decoder fuzzer runs them on every
// record it reads (under the overflow checks).
#include <algorithm>
#include <limits>

#include "data/SystemSaveData.h"

bool SystemSaveData::isOptionFlag(eOptionFlag flag) const {
    if (option_flag < 0) return false;
    return (option_flag & (1 << static_cast<int32_t>(flag))) != 0;
}

void SystemSaveData::setOptionFlag(eOptionFlag flag, bool is_enable) {
    const int32_t bit = 1 << static_cast<int32_t>(flag);
    option_flag = is_enable ? (option_flag | bit) : (option_flag & ~bit);
}

SaveData_Skin& SystemSaveData::FindSkin(int32_t skin_master_id) {
    for (SaveData_Skin& entry : skinList)
        if (entry.id == skin_master_id) return entry;
    SaveData_Skin& added = skinList.emplace_back();
    added.id = skin_master_id;
    added.openCount = 0;
    added.isOpen = false;
    added.isNew = false;
    return added;
}

bool SystemSaveData::IsBonusLevel() const {
    return level != bonusPlayedLevel && (level - 1) % 3 == 0;
}

bool SystemSaveData::IsTutorial() const {
    return level == 2 && pie_count_level < 2;
}

int32_t SaveData_Attribution::StageToCode(int32_t level, int32_t stage) {
    const int64_t code = static_cast<int64_t>(level) * 10 + stage;
    return static_cast<int32_t>(std::clamp<int64_t>(code, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void SaveData_Attribution::OnLoaded(const SystemSaveData& system) {
    if (in_code != 0) return;
    in_code = out_code = StageToCode(system.attributionTrackedLevel, 9);
}
