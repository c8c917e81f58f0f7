#pragma once
// The packaged stubble of a customer: the stubble texture of the rig's scalp region (its width,
// twice its height), the pattern below (red the luminance index, alpha the mask: a cap over the
// skull down to a soft hairline, finely flecked like short hair) and above it the pattern
// painted in her default hair colours, as the hair head shows it before she is ever shaved.

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hairtextures {

// The top of a customer's face outline in the rig's head bone units: an ellipse's upper half.
struct HeadOutline {
    float m_centreY = 1.24f;
    float m_radiusX = 1.1f;
    float m_radiusY = 1.1f;
};

// Her outline from her head's art (the rig's SVG: a translated path whose first point is the
// top of the head and whose first curve ends at its widest point); none when unreadable.
std::optional<HeadOutline> ReadHeadOutline(const std::string& in_svg);

// The region's pixels are in_width x in_height; the result, in_width x 2 in_height, as PNG data
// (empty when it could not be encoded).
std::vector<uint8_t> PaintStubble(int in_width, int in_height, const HeadOutline& in_head, std::span<const glm::vec4> in_colours);

} // namespace hairtextures
