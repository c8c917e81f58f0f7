/*
 * Derives a button tint from a gradient, or reports that the gradient is too short to give one.
 */
#include "activities/nails/NailSwatch.h"

#include "engine/core/Log.h"

namespace game {

std::optional<Colour> NailSwatchColour(std::span<const Colour> in_gradient, std::string_view in_gradientName) {
    if (in_gradient.size() < 6) {
        engine::Log::Warning("NailSwatchColour", "gradient '{}' has {} colours, fewer than 6; its button stays untinted",
                             in_gradientName, in_gradient.size());
        return std::nullopt;
    }
    // Index 5 is the highest read; channels of 0.2 and 0.6 give 0.4.
    return LerpUnclamped(in_gradient[4], in_gradient[5], 0.5f);
}

} // namespace game
