// Arbitrary file contents through the save reader: Base64, decryption,
// JSON and the record's fields. Anything may be refused; nothing may crash.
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
        // What was read writes back out and reads again the same.
        SystemSaveData again;
        again.ReadJsonText(record.ToJsonText());
        if (again.ToJsonText() != record.ToJsonText()) __builtin_trap();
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
