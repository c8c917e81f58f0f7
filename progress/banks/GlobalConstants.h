#pragma once
// Constants shared by several screens.

#include <array>
#include <string_view>

namespace game::GlobalConstants {

// Seconds a screen takes to assemble its parts.
inline constexpr float k_screenAssemblyAnimDuration = 0.6f;

// Lock names that the new-item badges mark as new until first tapped (the names are data keys,
// spaces included).
inline constexpr std::array<std::string_view, 9> NewImtes = {
    "xmas_hair_ access1", "xmas_hair_ access2", "xmas_hair_ access3", "pattern_xmas_01", "pattern_xmas_02",
    "pattern_xmas_03",    "xmas_ring_1",        "xmas_ring_2",        "xmas_ring_3"};

} // namespace game::GlobalConstants
