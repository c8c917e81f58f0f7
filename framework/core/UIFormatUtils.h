#pragma once
// Signed-difference texts and colours for UI labels ("+5", " -3", "+12%"). Static; no state.

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>
#include <string>

namespace game {

struct UIFormatUtils {
    static constexpr glm::vec4 k_goodCol{0.55f, 0.8f, 0.165f, 1.0f};
    static constexpr glm::vec4 k_badCol{0.8f, 0.24f, 0.24f, 1.0f};

    // '+' before a value above T's default, a space otherwise (a negative keeps its minus).
    template <class T> static std::string ToDiffString(const T& in_value) {
        return fmt::format("{}{}", in_value > T{} ? '+' : ' ', in_value);
    }
    // The same for a fraction shown as a whole percentage (halves round to even).
    static std::string ToDiffPercentageString(float in_value) {
        return fmt::format("{}{}%", in_value > 0.0f ? '+' : ' ', static_cast<long>(std::nearbyint(in_value * 100.0f)));
    }
    // Good or bad by the sign and in_positiveGood; opaque white for no difference.
    template <class T> static glm::vec4 ToDiffColour(const T& in_value, bool in_positiveGood) {
        if (in_value > T{}) return in_positiveGood ? k_goodCol : k_badCol;
        if (in_value < T{}) return in_positiveGood ? k_badCol : k_goodCol;
        return glm::vec4(1.0f);
    }
};

} // namespace game
