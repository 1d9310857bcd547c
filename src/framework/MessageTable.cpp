// The message table format, apart from the manager so the fuzzer can build it alone.
#include "framework/ControlCodeStore.h"
#include "framework/MessageManager.h"

namespace Kelvo {

int MessageManager::ParseTable(std::string_view resource, Table& table) {
    int skipped = 0;
    size_t lineStart = 0;
    while (lineStart <= resource.size()) {
        size_t lineEnd = resource.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = resource.size();
        const std::string_view line = resource.substr(lineStart, lineEnd - lineStart);
        const bool last = lineEnd == resource.size();
        lineStart = lineEnd + 1;
        const size_t bar = line.find('|');
        const auto id = ParseInt32(line.substr(0, bar));
        if (!id) {
            // A blank line (the end of the file, mostly) is no mistake worth counting.
            if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++skipped;
            if (last) break;
            continue;
        }
        if (!table.contains(*id)) {
            std::string text;
            if (bar != std::string_view::npos) {
                text.assign(line.substr(bar + 1));
                for (char& c : text)
                    if (c == '|') c = '\n';
            }
            table.emplace(*id, std::move(text));
        }
        if (last) break;
    }
    return skipped;
}

}  // namespace Kelvo
