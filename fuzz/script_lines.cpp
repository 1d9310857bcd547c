// Arbitrary text as a --script file: any line may be refused with its error, and
// every command that is accepted carries only numbers a run can act on and end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Script.h"

namespace {

bool Finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetMinimumLevel(engine::LogLevel::Error), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = engine::ParseScript(text, error);
    if (!commands) {
        if (error.rfind("script line ", 0) != 0) __builtin_trap();  // every refusal names its line
        return 0;
    }
    for (const engine::ScriptCommand& command : *commands) {
        if (command.line < 1) __builtin_trap();
        if (!Finite(command.from) || !Finite(command.to)) __builtin_trap();
        if (!std::isfinite(command.seconds) || command.seconds < 0.0f) __builtin_trap();
        if (command.frames < 0) __builtin_trap();
    }
    return 0;
}
