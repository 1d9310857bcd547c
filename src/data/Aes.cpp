/*
 * Encrypts and decrypts byte buffers through OpenSSL and converts them to and from Base64. Reset
 * copies the configured key into the key in use, and each operation starts the one shared cipher
 * context afresh with that key and the vector. Context, keys and decryption buffer are shared by
 * all calls without a lock, so calls must not overlap on different threads.
 */
#include "data/Aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#ifndef PIE_AES_KEY
#error "PIE_AES_KEY must be defined by the build (CMake cache variable PIE_AES_KEY)"
#endif
#ifndef PIE_AES_IV
#error "PIE_AES_IV must be defined by the build (CMake cache variable PIE_AES_IV)"
#endif

namespace {

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The configured key. Reset with an explicit key changes only _aes_key_in_use, so a plain Reset
// returns to this one. The vector has no second copy and is read directly from _AES_IV.
std::string _AES_KEY = PIE_AES_KEY;
std::string _AES_IV = PIE_AES_IV;
std::unique_ptr<EVP_CIPHER_CTX, CipherFree> _aes_manage;
std::string _aes_key_in_use;
// Shared by every decryption, so reading a save allocates nothing per chunk.
std::array<uint8_t, Aes::kBufferSize> _buffer;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for anything else. "=" is among the refused characters, which is how
// misplaced padding is caught.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The first use loads the configured key; later calls leave the key in use alone. Callers fetch
// the context before KeyBytes, since the key may not be filled in until then.
EVP_CIPHER_CTX* Cipher() {
    if (!_aes_manage) Aes::Reset();
    return _aes_manage.get();
}

const uint8_t* KeyBytes() {
    return reinterpret_cast<const uint8_t*>(_aes_key_in_use.data());
}
const uint8_t* IvBytes() {
    return reinterpret_cast<const uint8_t*>(_AES_IV.data());
}

}  // namespace

void Aes::Reset() {
    Reset(_AES_KEY);
}

void Aes::Reset(std::string_view key) {
    // Checked before anything changes, so a key of the wrong length leaves the previous one
    // working.
    if (key.size() != 16) throw std::runtime_error("cipher key must be 16 bytes");
    if (!_aes_manage) _aes_manage.reset(EVP_CIPHER_CTX_new());
    if (!_aes_manage) throw std::runtime_error("cannot create the cipher");
    _aes_key_in_use.assign(key);
}

bool Aes::IsValidSecret(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Both values are checked before either is stored, so a bad vector cannot leave a new key behind
// with the old vector.
bool Aes::Configure(std::string_view key, std::string_view iv) {
    if (!IsValidSecret(key) || !IsValidSecret(iv)) return false;
    _AES_KEY.assign(key);
    _AES_IV.assign(iv);
    Reset();
    return true;
}

void Aes::UseBuildSecrets() {
    _AES_KEY = PIE_AES_KEY;
    _AES_IV = PIE_AES_IV;
    Reset();
}

std::string Aes::ToBase64(const uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t n = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte gives two characters and "==", two give three characters and "=". The
    // single byte 0x4D becomes "TQ==".
    if (i < size) {
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < size) n |= uint32_t(data[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Aes::Bytes Aes::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw std::runtime_error("Base64 text length is not a multiple of 4");
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        for (size_t k = 0; k < 4; ++k) {
            // Only the last one or two places of the final group count as padding. They stand for
            // zero bits, and the bytes they would form are not written.
            const bool pad = last && k >= 4 - padding;
            v[k] = pad ? 0 : DecodeChar(text[i + k]);
            if (v[k] < 0) throw std::runtime_error("not a Base64 character");
        }
        // "TQ==" has the values 19, 16, 0, 0, so n is 0x4D0000 and only the byte 0x4D is kept.
        const uint32_t n =
            (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(uint8_t(n >> 16));
        if (!(last && padding == 2)) out.push_back(uint8_t(n >> 8));
        if (!(last && padding >= 1)) out.push_back(uint8_t(n));
    }
    return out;
}

Aes::Bytes Aes::Encrypt(const Bytes& bytes, bool use_base64) {
    EVP_CIPHER_CTX* ctx = Cipher();
    if (EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, KeyBytes(), IvBytes()) != 1)
        throw std::runtime_error("cannot start encryption");
    // PKCS#7 adds 1 to 16 bytes, so this is always enough: 20 bytes become 32, 16 also become 32,
    // and empty input becomes 16. The resize below trims the rest.
    Bytes cipher(bytes.size() + 16);
    int written = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx, cipher.data(), &written, bytes.data(), static_cast<int>(bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, cipher.data() + written, &tail) != 1)
        throw std::runtime_error("encryption failed");
    cipher.resize(static_cast<size_t>(written + tail));
    if (!use_base64) return cipher;
    const std::string text = ToBase64(cipher.data(), cipher.size());
    return Bytes(text.begin(), text.end());
}

std::string Aes::Encrypt(std::string_view text) {
    const Bytes out = Encrypt(Bytes(text.begin(), text.end()), true);
    return std::string(out.begin(), out.end());
}

Aes::Bytes Aes::Decrypt(const Bytes& bytes, bool use_base64) {
    Bytes decoded;
    // Points at the input or at the decoded copy, so raw input is not copied. decoded is declared
    // outside the branch to outlive it.
    const Bytes* cipher = &bytes;
    if (use_base64) {
        decoded = FromBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        cipher = &decoded;
    }
    EVP_CIPHER_CTX* ctx = Cipher();
    if (EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, KeyBytes(), IvBytes()) != 1)
        throw std::runtime_error("cannot start decryption");
    Bytes plain;
    plain.reserve(cipher->size());
    // Feed less than a buffer's worth per update: the cipher may hold back a block.
    constexpr size_t kChunk = kBufferSize - 16;
    // 40000 bytes go in as 32752 and then 7248. An update can return up to 16 bytes more than it
    // was fed, which just fits _buffer.
    for (size_t offset = 0; offset < cipher->size(); offset += kChunk) {
        const size_t n = std::min(kChunk, cipher->size() - offset);
        int written = 0;
        if (EVP_DecryptUpdate(ctx, _buffer.data(), &written, cipher->data() + offset, static_cast<int>(n)) !=
            1)
            throw std::runtime_error("decryption failed");
        plain.insert(plain.end(), _buffer.begin(), _buffer.begin() + written);
    }
    int tail = 0;
    // The last block comes out here, with its padding removed. Empty input and lengths that are
    // not a multiple of 16 fail at this point as well.
    if (EVP_DecryptFinal_ex(ctx, _buffer.data(), &tail) != 1)
        throw std::runtime_error("bad padding (wrong key or damaged data)");
    plain.insert(plain.end(), _buffer.begin(), _buffer.begin() + tail);
    return plain;
}

std::string Aes::Decrypt(std::string_view text) {
    const Bytes out = Decrypt(Bytes(text.begin(), text.end()), true);
    return std::string(out.begin(), out.end());
}
