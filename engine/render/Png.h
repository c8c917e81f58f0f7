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
// readable PNG or that claim more than 8192 pixels a side or 4096x4096 pixels in all.
std::optional<PngImage> DecodePng(std::span<const uint8_t> in_bytes, int in_channels = 4);
// Compression levels: the default balances size and time (libpng, adaptive row filters);
// levels 1 to k_fastPngLevel take one cheap row filter and a faster compressor, for saves that
// must not stall a frame; 0 stores the rows uncompressed.
constexpr int k_defaultPngLevel = 6;
constexpr int k_fastPngLevel = 3;

// Encodes 8-bit RGB or RGBA pixels, bottom row first, at a level 0..9. Empty, logged, on failure.
std::vector<uint8_t> EncodePng(int in_width, int in_height, int in_channels, std::span<const uint8_t> in_pixels,
                               int in_zlibLevel = k_defaultPngLevel);

} // namespace engine
