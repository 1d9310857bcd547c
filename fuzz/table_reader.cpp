// Arbitrary text as every master-data table file. Anything may be refused; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/MasterDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < MasterDataManager::kTableCount; ++i) {
        std::string error;
        auto table = MasterDataManager::ParseTable(i, text, error);
        if (!table && error.empty()) __builtin_trap();
        // Merging a table into a copy of itself must hold up too.
        if (table) {
            auto again = MasterDataManager::ParseTable(i, text, error);
            if (again) again->Append(*table);
        }
    }
    return 0;
}
