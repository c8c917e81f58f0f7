#include "engine/particles/SoftDotTexture.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

Texture& GetSoftDotTexture() {
    static Texture* s_dot = [] {
        constexpr int k_size = 64;
        auto* texture = new Texture(k_size, k_size);  // lives to the end of the process
        texture->SetName("SoftDot");
        std::vector<Color32> pixels(static_cast<std::size_t>(k_size * k_size));
        for (int y = 0; y < k_size; ++y) {
            for (int x = 0; x < k_size; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / (k_size * 0.5f) - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / (k_size * 0.5f) - 1.0f;
                // A bright core that fades to nothing at the rim (smoothstep of the distance).
                const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                const float alpha = t * t * (3.0f - 2.0f * t);
                pixels[static_cast<std::size_t>(y * k_size + x)] = {255, 255, 255, static_cast<uint8_t>(alpha * 255.0f + 0.5f)};
            }
        }
        texture->SetPixels32(pixels);
        return texture;
    }();
    return *s_dot;
}

} // namespace engine
