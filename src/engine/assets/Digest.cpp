/*
 * Hashes a buffer with OpenSSL's one-shot digest call and spells each byte as two hex digits, high
 * half first; a failed digest gives an empty string.
 */
#include "engine/assets/Digest.h"

#include <openssl/evp.h>

namespace engine {

std::string Md5Hex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const unsigned char empty = 0;
    // A null pointer with size 0 still hands OpenSSL a valid address.
    if (EVP_Digest(data ? data : &empty, size, digest, &length, EVP_md5(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace engine
