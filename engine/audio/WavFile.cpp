/*
 * Builds a WAV file in memory: a 44-byte header followed by the samples, with each number written
 * low byte first on any machine.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void Put32(std::vector<uint8_t>& io_bytes, uint32_t in_value) {
    // 44100 is 0xAC44 and goes out as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) io_bytes.push_back(static_cast<uint8_t>(in_value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& io_bytes, uint16_t in_value) {
    io_bytes.push_back(static_cast<uint8_t>(in_value));
    io_bytes.push_back(static_cast<uint8_t>(in_value >> 8));
}

// The array of 5 accepts only four-character literals; the closing null is not written.
void PutTag(std::vector<uint8_t>& io_bytes, const char (&in_tag)[5]) {
    for (int i = 0; i < 4; ++i) io_bytes.push_back(static_cast<uint8_t>(in_tag[i]));
}

} // namespace

std::vector<uint8_t> EncodeWav16(std::span<const float> in_interleaved, int in_channels, int in_rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(in_interleaved.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(in_channels);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, channels);
    Put32(bytes, static_cast<uint32_t>(in_rate));
    // Bytes per second: 48000 Hz stereo gives 192000.
    Put32(bytes, static_cast<uint32_t>(in_rate) * channels * 2);
    Put16(bytes, static_cast<uint16_t>(channels * 2));
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float sample : in_interleaved) {
        // Clamping first keeps the result within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5
        // rounds to 16384.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        Put16(bytes, static_cast<uint16_t>(value));
    }
    return bytes;
}

} // namespace engine
