/*
 * Writes tagged lines to stderr and optionally copies them to a borrowed buffer; one mutex guards
 * both the output and the two settings.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogLevel g_minimum = LogLevel::Info;
std::string* g_capture = nullptr;
// The asset worker thread logs too; one line at a time.
std::mutex g_mutex;
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    // Capture comes before the level check, so the buffer also receives lines that stderr drops.
    if (g_capture) {
        g_capture->append(line);
        g_capture->push_back('\n');
    }
    if (level < g_minimum) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_minimum = level;
}
void Log::Capture(std::string* buffer) {
    std::lock_guard lock(g_mutex);
    g_capture = buffer;
}

}  // namespace engine
