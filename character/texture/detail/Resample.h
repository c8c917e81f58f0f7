#pragma once
// The two size changes of CustomisableTexture over 8-bit pixels, lowest row first: the area
// box resample and the 2:1 mean. Used only inside the texture engine and its tests.

#include "character/texture/Colour.h"

#include <span>
#include <vector>

namespace game::detail {

// Area-weighted box filter from in_w x in_h to in_outW x in_outH (see CustomisableTexture).
std::vector<Colour32> ResampleBox(std::span<const Colour32> in_pixels, int in_w, int in_h, int in_outW, int in_outH);
// Each output pixel the integer mean of a 2 x 2 block; an odd last column or row is dropped.
std::vector<Colour32> HalveMean(std::span<const Colour32> in_pixels, int in_w, int in_h);

} // namespace game::detail
