/*
 * Turns plain text into the Base64 form of its AES-128-CBC ciphertext: Encrypt hands the output of
 * Raw to Base64. Key and vector default to the fixed kKey and kIv, so the same input gives the
 * same text each time.
 */
#pragma once
// An independent AES-128-CBC + Base64 encoder, so the tests check the file
// format against OpenSSL itself and not against the code under test.
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace cipher_test {

inline constexpr const char* kKey = "T3stKey012345678";
inline constexpr const char* kIv = "T3stIv0123456789";

inline std::string Raw(const std::string& plain, const std::string& key, const std::string& iv,
                       bool padding = true) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // With padding off, the input has to be whole 16-byte blocks.
    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
    std::vector<unsigned char> out(plain.size() + 32);
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    return std::string(out.begin(), out.begin() + n + tail);
}

inline std::string Base64(const std::string& bytes) {
    // Four characters for each started group of 3 bytes, plus the terminating zero EVP_EncodeBlock
    // writes: 16 bytes need 4 * 6 + 1 = 25, of which n = 24 are returned.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    return std::string(out.begin(), out.begin() + n);
}

inline std::string Encrypt(const std::string& plain, const std::string& key = kKey,
                           const std::string& iv = kIv) {
    return Base64(Raw(plain, key, iv));
}

}  // namespace cipher_test
