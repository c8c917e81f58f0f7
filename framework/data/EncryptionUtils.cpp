/*
 * Turns bytes into a self-contained enciphered block and back, with OpenSSL's EVP calls doing the
 * cipher work. Both directions check the range, derive the key for this one call, then run init,
 * update and final in that order; one failed step drops the whole result. Encrypt reports failure
 * with an empty vector, Decrypt with nullopt, because an empty plain text is a valid result there.
 * The marker is only tested here; callers add it and strip it.
 */
#include "framework/data/EncryptionUtils.h"

#include "SaveSecrets.h"
#include "engine/core/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace game {
namespace {

// AES works on 16-byte blocks whatever the key length; the output size and the whole-block test
// both rest on this.
constexpr std::size_t k_blockSize = 16;

// Frees the context on every way out, including the early returns after a failed step.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* in_context) const { EVP_CIPHER_CTX_free(in_context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The key lives only for one call and is wiped afterwards.
struct ScopedKey {
    std::array<uint8_t, 32> m_bytes;
    explicit ScopedKey(std::string_view in_passPhrase) : m_bytes(EncryptionUtils::GenerateAESKey(in_passPhrase)) {}
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    ~ScopedKey() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
};

// Signs are tested first, since a negative int cast to size_t would become huge. A zero-length
// range at the very end passes.
bool InRange(std::span<const uint8_t> in_data, int in_start, int in_length) {
    return in_start >= 0 && in_length >= 0 &&
           static_cast<std::size_t>(in_start) + static_cast<std::size_t>(in_length) <= in_data.size();
}

} // namespace

std::array<uint8_t, 32> EncryptionUtils::GenerateAESKey(std::string_view in_string) {
    std::array<uint8_t, 32> key = save_secrets::k_aesBase;
    // Returns before the loop, whose modulo by the string's length would divide by zero.
    if (in_string.empty()) return key;
    // The longer length sets the rounds: a short phrase repeats until all 32 bytes are touched,
    // and a 40-character one adds to bytes 0 to 7 twice.
    const std::size_t rounds = std::max(in_string.size(), key.size());
    for (std::size_t i = 0; i < rounds; ++i) {
        // Sums wrap at 256, so 250 plus 10 stores 4. Changing this arithmetic changes the key, and
        // files already written could no longer be deciphered.
        key[i % key.size()] = static_cast<uint8_t>(key[i % key.size()] + static_cast<uint8_t>(in_string[i % in_string.size()]));
    }
    return key;
}

std::string_view EncryptionUtils::GetSavePassPhrase() { return save_secrets::k_passPhrase; }

bool EncryptionUtils::IsMarked(std::span<const uint8_t> in_data) {
    // The size test comes first so that memcmp never reads past short data.
    return in_data.size() >= k_encryptionHeader.size() &&
           std::memcmp(in_data.data(), k_encryptionHeader.data(), k_encryptionHeader.size()) == 0;
}

std::vector<uint8_t> EncryptionUtils::Encrypt(std::span<const uint8_t> in_data, std::string_view in_key) {
    return Encrypt(in_data, 0, static_cast<int>(in_data.size()), in_key);
}

std::vector<uint8_t> EncryptionUtils::Encrypt(std::span<const uint8_t> in_data, int in_startIdx, int in_length,
                                              std::string_view in_key) {
    ENGINE_CHECK_OR_RETURN(InRange(in_data, in_startIdx, in_length), "EncryptionUtils::Encrypt", {});
    const std::size_t length = static_cast<std::size_t>(in_length);
    // The padding adds 1 to 16 bytes, so the cipher text fills the next multiple of 16 above the
    // length: 5 bytes give 16, and 16 give 32. For 5 bytes the total is 1 + 16 + 16 = 33.
    std::vector<uint8_t> out(1 + k_ivLength + (length / k_blockSize + 1) * k_blockSize);
    out[0] = static_cast<uint8_t>(k_ivLength);
    // The IV is stored but ECB does not use it; it only makes two saves of one text differ.
    if (RAND_bytes(out.data() + 1, static_cast<int>(k_ivLength)) != 1) {
        engine::Log::Error("EncryptionUtils::Encrypt", "no random bytes for the IV; nothing enciphered");
        return {};
    }
    const ScopedKey key(in_key);
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    uint8_t* cipher = out.data() + 1 + k_ivLength;
    // The chain stops at the first failure. Final writes the padded last block right behind what
    // Update wrote, hence the offset.
    const bool ok = context != nullptr &&
                    EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.m_bytes.data(), nullptr) == 1 &&
                    EVP_EncryptUpdate(context.get(), cipher, &written, in_data.data() + in_startIdx, in_length) == 1 &&
                    EVP_EncryptFinal_ex(context.get(), cipher + written, &finalWritten) == 1;
    if (!ok) {
        engine::Log::Error("EncryptionUtils::Encrypt", "the cipher failed; nothing enciphered");
        return {};
    }
    out.resize(1 + k_ivLength + static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::optional<std::vector<uint8_t>> EncryptionUtils::Decrypt(std::span<const uint8_t> in_data, std::string_view in_key) {
    return Decrypt(in_data, 0, static_cast<int>(in_data.size()), in_key);
}

std::optional<std::vector<uint8_t>> EncryptionUtils::Decrypt(std::span<const uint8_t> in_data, int in_startIdx,
                                                             int in_length, std::string_view in_key) {
    // At least one byte is required because body[0] is read next.
    if (!InRange(in_data, in_startIdx, in_length) || in_length < 1) return std::nullopt;
    const std::span<const uint8_t> body = in_data.subspan(static_cast<std::size_t>(in_startIdx), static_cast<std::size_t>(in_length));
    const std::size_t ivLength = body[0];
    // The size test guards the subspan below. A body of exactly 17 bytes passes here and is turned
    // away as empty cipher text.
    if (ivLength != k_ivLength || body.size() < 1 + ivLength) return std::nullopt;
    const std::span<const uint8_t> cipher = body.subspan(1 + ivLength);
    if (cipher.empty() || cipher.size() % k_blockSize != 0) return std::nullopt;

    const ScopedKey key(in_key);
    CipherContext context(EVP_CIPHER_CTX_new());
    std::vector<uint8_t> plain(cipher.size());
    int written = 0;
    int finalWritten = 0;
    const bool ok = context != nullptr &&
                    EVP_DecryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.m_bytes.data(), nullptr) == 1 &&
                    EVP_DecryptUpdate(context.get(), plain.data(), &written, cipher.data(), static_cast<int>(cipher.size())) == 1 &&
                    EVP_DecryptFinal_ex(context.get(), plain.data() + written, &finalWritten) == 1;
    if (!ok) {
        // Update may have written plain text before Final rejected the padding, so the buffer is
        // wiped before it is freed.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(written + finalWritten));
    return plain;
}

} // namespace game
