// Arbitrary file contents through the save reader: Base64, decryption,
// JSON, the record's fields and their bounds, then the rules run on a loaded
// record. Anything may be refused or brought into bounds; nothing may crash or overflow.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "data/Aes.h"
#include "data/SystemSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> content(data, data + size);
    std::vector<uint8_t> plain;
    try {
        plain = Aes::Decrypt(content, true);
    } catch (const std::exception&) {
        // Not a sealed file; feed the bytes to the record reader directly instead.
        plain = content;
    }
    try {
        SystemSaveData record;
        SaveDataBase::FromBytes(plain, record, false);
        // What was read writes back out and reads again the same, every field within its bounds.
        SystemSaveData again;
        if (!again.ReadJsonText(record.ToJsonText()).empty()) __builtin_trap();
        if (again.ToJsonText() != record.ToJsonText()) __builtin_trap();
        // The rules the game applies to a loaded record, under the overflow checks:
        // whatever the reader let through must not overflow in them.
        (void)record.IsBonusLevel();
        (void)record.IsTutorial();
        (void)record.isOptionFlag(SystemSaveData::eOptionFlag::BGMOff);
        record.setOptionFlag(SystemSaveData::eOptionFlag::VibrationOff, true);
        SaveData_Skin& held = record.FindSkin(record.skinList.empty() ? 0 : record.skinList.front().id);
        record.FindSkin(record.chara_skinId);
        record.FindSkin(record.pie_skinId);
        held.isOpen = true;
        if (!record.FindSkin(held.id).isOpen) __builtin_trap();
        SaveData_Attribution attribution;
        attribution.OnLoaded(record);
        (void)SaveData_Attribution::StageToCode(record.level, record.stage);
    } catch (const std::exception&) {
    }
    // Any content sealed and opened again comes back unchanged.
    try {
        if (Aes::Decrypt(Aes::Encrypt(content, true), true) != content) __builtin_trap();
    } catch (const std::exception&) {
        __builtin_trap();
    }
    try {
        SaveData_Attribution record;
        SaveDataBase::FromBytes(plain, record, true);
    } catch (const std::exception&) {
    }
    return 0;
}
