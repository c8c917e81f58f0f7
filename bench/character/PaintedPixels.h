#pragma once
// Pixels for the character benchmarks.

#include "engine/render/Texture.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// A page that looks painted: smooth shading with detail, so that PNG compression works as on real art.
inline std::vector<engine::Color32> PaintedPixels(int in_size) {
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(in_size) * in_size);
    for (int y = 0; y < in_size; ++y) {
        for (int x = 0; x < in_size; ++x) {
            const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(static_cast<float>(y) * 0.03f);
            const uint8_t detail = static_cast<uint8_t>((x * 7 + y * 13) % 5);
            pixels[static_cast<std::size_t>(y) * in_size + x] = {
                static_cast<uint8_t>(200 * wave + detail), static_cast<uint8_t>(120 + 60 * wave),
                static_cast<uint8_t>(90 + detail * 3), static_cast<uint8_t>(((x / 64 + y / 64) % 4 == 0) ? 0 : 255)};
        }
    }
    return pixels;
}

} // namespace bench
