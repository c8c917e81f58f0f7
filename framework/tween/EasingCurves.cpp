/*
 * Computes each curve as a small function of t and selects it through a table indexed by the enum.
 * GetValue checks the index and clamps the input first, so the curves see only t in [0, 1]. The
 * table must keep the order of EasingType.
 */
#include "framework/tween/EasingCurves.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

constexpr float k_s = EasingCurves::k_baseOvershoot;
constexpr float k_inOut = 2.5949094f;  // k_s x 1.525, as the single-precision constant
constexpr float k_twoPi = 6.2831855f;

float Linear(float t) { return t; }
float QuadIn(float t) { return t * t; }
float QuadOut(float t) { return -(t - 2.0f) * t; }
float QuadInOut(float t) {
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * u * u;
    // For t = 0.75, u is 1.5 and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}
// Dips below 0 before rising: t = 0.5 gives about -0.088.
float BackIn(float t) { return t * t * ((k_s + 1.0f) * t - k_s); }
float BackOut(float t) {
    const float v = t - 1.0f;
    return v * v * ((k_s + 1.0f) * v + k_s) + 1.0f;
}
float BackInOut(float t) {
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * u * u * ((k_inOut + 1.0f) * u - k_inOut);
    const float w = u - 2.0f;
    return 0.5f * (w * w * ((k_inOut + 1.0f) * w + k_inOut) + 2.0f);
}
// Ends at about 1.0005 for t = 1, not exactly 1.
float ElasticOut(float t) { return std::exp2(-10.0f * t) * std::sin((t - 0.075f) * k_twoPi / 0.3f) + 1.0f; }

using Curve = float (*)(float);
constexpr std::array<Curve, static_cast<std::size_t>(EasingType::COUNT)> k_curveDelegates = {
    Linear, QuadIn, QuadOut, QuadInOut, BackIn, BackOut, BackInOut, ElasticOut};

} // namespace

float EasingCurves::GetValue(EasingType in_curveType, float in_normX) {
    const auto index = static_cast<std::size_t>(in_curveType);
    // A negative enum value becomes a huge unsigned index, so this one test covers both ends.
    if (index >= k_curveDelegates.size()) return 0.0f;
    return k_curveDelegates[index](std::clamp(in_normX, 0.0f, 1.0f));
}

} // namespace game
