#pragma once
// The eight easing curves tweens run along, each mapping [0, 1] onto a progress that starts at
// 0 and ends at (or, for elastic, near) 1. Single precision throughout. Static; any thread.

#include "engine/serial/EnumNames.h"

namespace game {

// COUNT is not a curve: it marks a tween that was never initialised.
enum class EasingType {
    LINEAR = 0,
    QUAD_EASE_IN = 1,
    QUAD_EASE_OUT = 2,
    QUAD_EASE_INOUT = 3,
    BACK_EASE_IN = 4,
    BACK_EASE_OUT = 5,
    BACK_EASE_INOUT = 6,
    ELASTIC_EASE_OUT = 7,
    COUNT = 8,
};

enum class EasingOption { NORMAL = 0, PINGPONG = 1, COUNT = 2 };

class EasingCurves {
public:
    static constexpr float k_baseOvershoot = 1.70158f;

    // The curve at in_normX clamped to [0, 1]; 0 for COUNT or a value outside the curves.
    static float GetValue(EasingType in_curveType, float in_normX);
};

} // namespace game

ENGINE_ENUM_NAMES(game::EasingType, LINEAR, QUAD_EASE_IN, QUAD_EASE_OUT, QUAD_EASE_INOUT, BACK_EASE_IN, BACK_EASE_OUT,
                  BACK_EASE_INOUT, ELASTIC_EASE_OUT);
ENGINE_ENUM_NAMES(game::EasingOption, NORMAL, PINGPONG);
