#pragma once
// One-line diagnostics on standard error. Everything the game reports about
// bad input (a missing asset, a broken save, a failed routine) goes through here.
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    template <typename... Args>
    static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
    template <typename... Args>
    static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
    template <typename... Args>
    static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

    static void Write(LogLevel level, std::string_view line);

    // Lower levels are dropped; tests raise this to keep their output short.
    static void SetMinimumLevel(LogLevel level);
    // While capturing, lines are appended to the buffer as well (used by tests).
    static void Capture(std::string* buffer);

private:
    template <typename... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace engine
