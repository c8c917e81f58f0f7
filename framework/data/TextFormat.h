#pragma once
// Fills the placeholders {0}, {1}, ... of a localised text with parameters. A placeholder
// without a parameter stays as written; "{{" and "}}" give single braces; an alignment or
// format after the index ("{0,5}", "{0:N}") is accepted and ignored.

#include <span>
#include <string>
#include <string_view>

namespace game {

class TextFormat {
public:
    // Writes into out_text (cleared first; its capacity is reused).
    static void Format(std::string_view in_format, std::span<const std::string> in_params, std::string& out_text);
};

} // namespace game
