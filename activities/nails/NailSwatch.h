#pragma once
// The tint of a nail colour button: the midpoint of its gradient's colours 4 and 5, the ones
// nail paint is drawn in.

#include "character/texture/Colour.h"

#include <optional>
#include <span>
#include <string_view>

namespace game {

// None (logged with the gradient's name; the button keeps its own colour) when the gradient
// has fewer than six colours.
std::optional<Colour> NailSwatchColour(std::span<const Colour> in_gradient, std::string_view in_gradientName);

} // namespace game
