#pragma once
// Reading the frames a headless run wrote with --capture, for end-to-end tests.

#include "engine/render/Png.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace engine::testing {

struct Rgb {
    int r, g, b;
};

// in_folder/frame_NNNNN.png as RGB, or none when it is missing or unreadable.
inline std::optional<PngImage> ReadCapturedFrame(const std::filesystem::path& in_folder, int in_frame) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%05d.png", in_frame);
    std::ifstream file(in_folder / name, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return std::nullopt;
    return DecodePng(bytes, 3);
}

// The pixel at (x, y) of an RGB frame, rows as the file stores them.
inline Rgb PixelAt(const PngImage& in_image, int in_x, int in_y) {
    const std::size_t i = (static_cast<std::size_t>(in_y) * static_cast<std::size_t>(in_image.m_width) + static_cast<std::size_t>(in_x)) * 3;
    return {in_image.m_pixels[i], in_image.m_pixels[i + 1], in_image.m_pixels[i + 2]};
}

} // namespace engine::testing
