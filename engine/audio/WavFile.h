#pragma once
// Writes sounds as 16-bit PCM WAV bytes: the content build's generated clips and test fixtures.
// Pure function; any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Interleaved float samples in [-1, 1] (clamped) as a complete WAV file.
std::vector<uint8_t> EncodeWav16(std::span<const float> in_interleaved, int in_channels, int in_rate);

} // namespace engine
