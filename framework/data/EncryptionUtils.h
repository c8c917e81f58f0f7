#pragma once
// The AES cipher of save files and the enciphered container. A container is the 26-byte marker
// k_encryptionHeader, then what Encrypt answers: one byte holding the IV length (16), 16 fresh
// random IV bytes, then the AES-256-ECB cipher text with PKCS#7 padding. The key is built from
// the build's key base and a pass phrase on every call. Static; any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

class EncryptionUtils {
public:
    // The marker in front of every enciphered file: no length prefix, no terminator.
    static constexpr std::string_view k_encryptionHeader = "Pozfyr cgbwdy AMNVWHNMKKM!";
    static constexpr std::size_t k_ivLength = 16;

    // [IV length][IV][cipher text] of the bytes; empty only when the cipher itself fails (logged).
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> in_data, std::string_view in_key);
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> in_data, int in_startIdx, int in_length,
                                        std::string_view in_key);
    // The plain bytes of [IV length][IV][cipher text], or nothing when the IV length is not 16,
    // the cipher text is empty or not whole blocks, or its padding is wrong.
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> in_data, std::string_view in_key);
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> in_data, int in_startIdx,
                                                       int in_length, std::string_view in_key);

    // The 32-byte key: the key base with every pass-phrase character added in turn, byte i mod 32.
    static std::array<uint8_t, 32> GenerateAESKey(std::string_view in_string);

    // The build's save-file pass phrase. Never log it.
    static std::string_view GetSavePassPhrase();
    // Whether the bytes start with the marker.
    static bool IsMarked(std::span<const uint8_t> in_data);
};

} // namespace game
