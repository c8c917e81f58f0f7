#include "StubblePattern.h"

#include "engine/render/Texture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <vector>

namespace hairtextures {

namespace {

// The region in the rig's head bone units (the slot's attachment: 2.24 x 1.28 centred 1.76 above
// the bone) and the scalp it covers: inside the face's outline (clear of its stroke), above the
// hairline over the forehead, which falls towards the temples.
constexpr float k_regionWidth = 2.24f;
constexpr float k_regionHeight = 1.28f;
constexpr float k_regionBottom = 1.12f;
// The head's canvas in the rig: 248 x 264 pixels at 100 a unit, its top 2.52 above the bone.
constexpr float k_canvasHalfWidth = 124.0f;
constexpr float k_canvasTop = 2.52f;
constexpr float k_pixelsPerUnit = 100.0f;
constexpr float k_outlineMargin = 0.05f;
constexpr float k_hairlineAboveCentre = 0.58f;
constexpr float k_hairlineDrop = 0.6f;
constexpr float k_edgeFeather = 0.06f;
constexpr float k_hairlineFeather = 0.26f;
constexpr float k_maxAlpha = 0.5f;
// The short hairs: one fleck per cell, pointing away from the crown.
constexpr float k_cell = 0.034f;
constexpr float k_fleckLength = 0.03f;
constexpr float k_fleckWidth = 0.01f;

float Hash(int in_x, int in_y, uint32_t in_salt) {
    uint32_t h = static_cast<uint32_t>(in_x) * 73856093u ^ static_cast<uint32_t>(in_y) * 19349663u ^ in_salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// How much of a fleck covers the point (0..1), over the flecks of the nine nearest cells.
float Fleck(glm::vec2 in_p, float in_crownY) {
    const int cx = static_cast<int>(std::floor(in_p.x / k_cell));
    const int cy = static_cast<int>(std::floor(in_p.y / k_cell));
    float cover = 0.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            const glm::vec2 centre((static_cast<float>(x) + Hash(x, y, 1u)) * k_cell, (static_cast<float>(y) + Hash(x, y, 2u)) * k_cell);
            glm::vec2 along = centre - glm::vec2(0.0f, in_crownY);
            along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec2(0.0f, 1.0f);
            const glm::vec2 d = in_p - centre;
            const float t = std::clamp(glm::dot(d, along), -k_fleckLength * 0.5f, k_fleckLength * 0.5f);
            const float distance = glm::length(d - along * t);
            cover = std::max(cover, 1.0f - glm::smoothstep(k_fleckWidth * 0.5f, k_fleckWidth, distance));
        }
    }
    return cover;
}

// The mask's alpha at a point of the head (0 off the scalp).
float Mask(glm::vec2 in_p, const HeadOutline& in_head) {
    const float rx = in_head.m_radiusX - k_outlineMargin;
    const float ry = in_head.m_radiusY - k_outlineMargin;
    const float above = std::max(in_p.y - in_head.m_centreY, 0.0f);
    const float outline = std::sqrt((in_p.x / rx) * (in_p.x / rx) + (above / ry) * (above / ry));
    const float inside = (1.0f - outline) * std::min(rx, ry);
    const float side = std::min(std::abs(in_p.x) / rx, 1.0f);
    const float hairline = in_head.m_centreY + k_hairlineAboveCentre * ry - k_hairlineDrop * side * side;
    return k_maxAlpha * glm::smoothstep(0.0f, k_edgeFeather, inside) * glm::smoothstep(0.0f, k_hairlineFeather, in_p.y - hairline);
}

} // namespace

std::optional<HeadOutline> ReadHeadOutline(const std::string& in_svg) {
    const std::regex shape(R"(translate\(([-\d.]+) ([-\d.]+)\)[\s\S]*?<path d="M([-\d.]+) ([-\d.]+) C[-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+) ([-\d.]+))");
    std::smatch match;
    if (!std::regex_search(in_svg, match, shape)) return std::nullopt;
    const auto number = [&](int in_i) { return std::stof(match[in_i].str()); };
    const float dy = number(2);
    const float top = number(4);
    const float mid = number(6);
    HeadOutline head;
    head.m_centreY = k_canvasTop - (dy + mid) / k_pixelsPerUnit;
    head.m_radiusX = (number(5) - number(3)) / k_pixelsPerUnit;
    head.m_radiusY = (mid - top) / k_pixelsPerUnit;
    if (std::abs(number(1) + number(3) - k_canvasHalfWidth) > 1.0f || head.m_radiusX <= 0.0f || head.m_radiusY <= 0.0f) return std::nullopt;
    return head;
}

std::vector<uint8_t> PaintStubble(int in_width, int in_height, const HeadOutline& in_head, std::span<const glm::vec4> in_colours) {
    engine::Texture texture(in_width, 2 * in_height, engine::TextureFormat::RGBA8);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(in_width) * 2u * static_cast<std::size_t>(in_height));
    const int n = static_cast<int>(in_colours.size());
    for (int y = 0; y < in_height; ++y) {
        for (int x = 0; x < in_width; ++x) {
            const glm::vec2 p(((static_cast<float>(x) + 0.5f) / static_cast<float>(in_width) - 0.5f) * k_regionWidth,
                              k_regionBottom + (static_cast<float>(y) + 0.5f) / static_cast<float>(in_height) * k_regionHeight);
            const float mask = Mask(p, in_head);
            const float fleck = mask > 0.0f ? Fleck(p, in_head.m_centreY) : 0.0f;
            // Flecks are darker and a little denser than the shadow between them.
            const float luminance = 0.5f - 0.2f * fleck;
            const float alpha = std::min(1.0f, mask * (0.85f + 0.35f * fleck));
            const auto byte = [](float in_v) { return static_cast<uint8_t>(std::lround(std::clamp(in_v, 0.0f, 1.0f) * 255.0f)); };
            const uint8_t lum = byte(luminance);
            const std::size_t below = static_cast<std::size_t>(y) * static_cast<std::size_t>(in_width) + static_cast<std::size_t>(x);
            pixels[below] = engine::Color32{lum, lum, lum, byte(alpha)};
            // The painted half as the hair head's indexed fill paints it.
            const glm::vec4 c = n > 0 ? in_colours[static_cast<std::size_t>(std::clamp(static_cast<int>(lum / 255.0f * static_cast<float>(n - 1)), 0, n - 1))]
                                      : glm::vec4(0.0f);
            pixels[below + static_cast<std::size_t>(in_width) * static_cast<std::size_t>(in_height)] =
                engine::Color32{byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
        }
    }
    if (!texture.SetPixels32(pixels)) return {};
    return texture.EncodeToPNG(9);
}

} // namespace hairtextures
