/*
 * Gives the effect components one shared frame step, random draws that come from a single engine
 * held in the World's context, and an axis rotation that accepts an axis of any length.
 */
#include "flow/effects/EffectSupport.h"

#include "engine/core/World.h"
#include "framework/core/Time.h"

#include <cmath>
#include <numbers>

namespace game {

float EffectDeltaTime() { return Time::GetDeltaTime(TimeChannel::GAME); }

float EffectRandomRange(engine::World& io_world, float in_min, float in_max) {
    // The distribution requires its bounds in ascending order.
    if (in_max < in_min) std::swap(in_min, in_max);
    if (in_max == in_min) return in_min;
    return std::uniform_real_distribution<float>(in_min, in_max)(io_world.GetContext().Get<EffectRandom>().m_engine);
}

glm::vec2 EffectRandomInsideUnitCircle(engine::World& io_world) {
    std::mt19937& engine = io_world.GetContext().Get<EffectRandom>().m_engine;
    const float angle = std::uniform_real_distribution<float>(0.0f, 2.0f * std::numbers::pi_v<float>)(engine);
    // Area grows with the square of the radius, so the square root spreads the points evenly: a
    // draw of 0.25 gives radius 0.5, whose circle holds a quarter of the area.
    const float radius = std::sqrt(std::uniform_real_distribution<float>(0.0f, 1.0f)(engine));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::quat AxisRotation(float in_degrees, const glm::vec3& in_axis) {
    const float length = glm::length(in_axis);
    if (length <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(in_degrees), in_axis / length);
}

} // namespace game
