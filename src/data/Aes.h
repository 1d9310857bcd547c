#pragma once
// The save files' cipher: AES-128-CBC with PKCS#7 padding and one fixed
// initialisation vector, so the same text always encrypts to the same bytes.
// That is what makes an encrypted record name usable as a stable file name.
//
// The key and the vector are build settings (PIE_AES_KEY / PIE_AES_IV in the
// CMake cache); Configure replaces them at run time. Changing either makes
// every existing save file unreadable, so a shipped game never changes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Aes {
public:
    using Bytes = std::vector<uint8_t>;

    // Creates the cipher object for the configured key (or `key`).
    static void Reset();
    static void Reset(std::string_view key);

    // Both throw std::runtime_error on bad Base64 or bad padding.
    static Bytes Encrypt(const Bytes& bytes, bool use_base64);
    static std::string Encrypt(std::string_view text);
    static Bytes Decrypt(const Bytes& bytes, bool use_base64);
    static std::string Decrypt(std::string_view text);

    // Replaces the key and vector (16 ASCII letters or digits each). False,
    // with nothing changed, when either is malformed.
    static bool Configure(std::string_view key, std::string_view iv);
    static bool IsValidSecret(std::string_view text);
    // Back to the key and vector the build was configured with.
    static void UseBuildSecrets();

    // Standard alphabet, "=" padding, no line breaks. Decoding is strict: any
    // other character, a bad length or misplaced padding throws.
    static std::string ToBase64(const uint8_t* data, size_t size);
    static Bytes FromBase64(std::string_view text);

    static constexpr size_t kBufferSize = 32768;
};
