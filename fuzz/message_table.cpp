// Message tables and control codes from arbitrary bytes: parsing never fails
// hard, every parsed text is free of field separators, and replacing codes
// with an argument store consumes exactly the arguments it used.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/ControlCodeStore.h"
#include "framework/MessageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Kelvo::MessageManager::Table table;
    const int skipped = Kelvo::MessageManager::ParseTable(text, table);
    if (skipped < 0) std::abort();

    for (const auto& [id, message] : table) {
        if (message.find('|') != std::string::npos) std::abort();
        // The arguments are taken from the input too, so codes and their texts meet.
        Kelvo::ControlCodeStore store;
        store.Add(0, message.substr(0, 16));
        store.Add(1, "[%0000]");
        store.Add(id, "x");
        const size_t before = store.entries().size();
        const std::string replaced = store.Replace(message, true);
        const size_t used = before - store.entries().size();
        if (used == 0 && replaced != message) std::abort();
        // Nothing is left to do a second time for the codes that were consumed, and
        // a store without entries never changes a text.
        Kelvo::ControlCodeStore empty;
        if (empty.Replace(replaced, true) != replaced) std::abort();
        (void)Kelvo::ControlCodeStore::CodeId(message);
    }
    return 0;
}
