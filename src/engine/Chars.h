#pragma once
// std::from_chars for every number type. Emscripten's libc++ has no floating-point
// from_chars; there, numbers are read by strtod with from_chars's rules kept (no leading
// spaces or '+', no hexadecimal prefix), so both builds accept and refuse the same texts.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION)
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(first, last);
        const char* digits = text.c_str() + (text.starts_with('-') ? 1 : 0);
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
            (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        const double read = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        value = static_cast<T>(read);
        return {stop, std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
