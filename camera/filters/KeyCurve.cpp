/*
 * Scans linearly for the first key at or after the given time, so the keys must be sorted by
 * ascending time.
 */
#include "camera/filters/KeyCurve.h"

namespace game {

float EvaluateKeyCurve(std::span<const glm::vec2> in_keys, float in_time) {
    if (in_keys.empty()) return 0.0f;
    if (in_time <= in_keys.front().x) return in_keys.front().y;
    for (std::size_t i = 1; i < in_keys.size(); ++i) {
        const glm::vec2 a = in_keys[i - 1];
        const glm::vec2 b = in_keys[i];
        // Where two keys share a time, the earlier value applies at that time and the later one
        // just after it.
        if (in_time > b.x) continue;
        const float span = b.x - a.x;
        // Keys (0, 2) and (4, 10) at time 1 give 2 + 8 * 1 / 4 = 4.
        return span > 0.0f ? a.y + (b.y - a.y) * (in_time - a.x) / span : b.y;
    }
    return in_keys.back().y;
}

float KeyCurveEndTime(std::span<const glm::vec2> in_keys) { return in_keys.empty() ? 0.0f : in_keys.back().x; }

} // namespace game
