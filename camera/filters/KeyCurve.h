#pragma once
// A curve of (time, value) keys as filter templates give them: linear between the keys,
// holding the first and last values outside them. No keys reads 0. Any thread.

#include <glm/vec2.hpp>

#include <span>

namespace game {

float EvaluateKeyCurve(std::span<const glm::vec2> in_keys, float in_time);
// The time of the last key (0 without keys).
float KeyCurveEndTime(std::span<const glm::vec2> in_keys);

} // namespace game
