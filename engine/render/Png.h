#pragma once
// PNG decoding and encoding over libpng. Pixel blocks are row-major with the bottom row first
// (the texture convention); PNG files store the top row first, so rows are flipped both ways.
// Stateless; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct PngImage {
    int m_width = 0;
    int m_height = 0;
    int m_channels = 4;            // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> m_pixels;  // bottom row first
};

// Decodes a PNG into 8-bit RGB or RGBA (in_channels). None, logged, for bytes that are not a
// readable PNG.
std::optional<PngImage> DecodePng(std::span<const uint8_t> in_bytes, int in_channels = 4);
// Encodes 8-bit RGB or RGBA pixels, bottom row first. Empty, logged, on failure.
std::vector<uint8_t> EncodePng(int in_width, int in_height, int in_channels, std::span<const uint8_t> in_pixels);

} // namespace engine
