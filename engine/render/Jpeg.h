#pragma once
// JPEG decoding over libjpeg-turbo, into the same bottom-row-first pixel blocks as PNG
// (engine/render/Png.h). Stateless; any thread.

#include "engine/render/Png.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// Pictures larger than this are refused before anything is allocated for them.
constexpr int k_maxJpegSide = 16384;
constexpr int64_t k_maxJpegPixels = int64_t{4096} * 4096;

// Whether the bytes start like a JPEG file (the SOI marker).
bool IsJpeg(std::span<const uint8_t> in_bytes);
// Decodes a JPEG into 8-bit RGB or RGBA (in_channels; alpha is opaque). None, logged, for bytes
// that are not a readable JPEG or a picture above the limits.
std::optional<PngImage> DecodeJpeg(std::span<const uint8_t> in_bytes, int in_channels = 4);

} // namespace engine
