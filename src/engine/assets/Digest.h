#pragma once
#include <cstddef>
#include <string>

namespace engine {

// MD5 of the bytes as 32 lower-case hexadecimal digits (package hash lists; not for secrets).
std::string Md5Hex(const void* data, size_t size);

}  // namespace engine
