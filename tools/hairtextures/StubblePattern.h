#pragma once
// The packaged stubble of a customer: the stubble texture of the rig's scalp region (its width,
// twice its height), the pattern below (red the luminance index, alpha the mask: a cap over the
// skull down to a soft hairline, finely flecked like short hair) and above it the pattern
// painted in her default hair colours, as the hair head shows it before she is ever shaved.

#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace hairtextures {

// The region's pixels are in_width x in_height; the result, in_width x 2 in_height, as PNG data
// (empty when it could not be encoded).
std::vector<uint8_t> PaintStubble(int in_width, int in_height, std::span<const glm::vec4> in_colours);

} // namespace hairtextures
