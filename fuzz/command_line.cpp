// Arbitrary command lines (arguments split at NUL bytes): a line is refused with
// a message, or gives options a run can act on and end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (options->frames < -1) __builtin_trap();
    if (!std::isfinite(options->seconds) || (options->seconds < 0.0 && options->seconds != -1.0)) __builtin_trap();
    if (options->width < 64 || options->height < 64 || options->width > 8192 || options->height > 8192)
        __builtin_trap();
    return 0;
}
