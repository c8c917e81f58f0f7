#pragma once
// The hair material's shader: the strand's column of the hair texture, tinted by the vertex
// colour (the wet tint), lit towards a warm shine by the float "_GlowFactor" (0 plain, 0.95 at
// the full glow of a selected lock). Registered once by InstallHair; every head's material copy
// uses it.

namespace game {

inline constexpr const char* k_hairShader = "Hair/Strand";
inline constexpr const char* k_glowFactor = "_GlowFactor";

void RegisterHairShader();

} // namespace game
