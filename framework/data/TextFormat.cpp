/*
 * Expands numbered placeholders in a single left-to-right pass over the format. Inserted
 * parameters are not scanned again, so braces inside them come out unchanged.
 */
#include "framework/data/TextFormat.h"

namespace game {

void TextFormat::Format(std::string_view in_format, std::span<const std::string> in_params, std::string& out_text) {
    // Clearing comes first, so neither the format nor the parameters may refer to out_text.
    out_text.clear();
    std::size_t i = 0;
    while (i < in_format.size()) {
        const char c = in_format[i];
        // Doubled braces are tested before placeholders: "{{0}}" becomes "{0}" and takes no
        // parameter.
        if ((c == '{' || c == '}') && i + 1 < in_format.size() && in_format[i + 1] == c) {
            out_text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::size_t close = in_format.find('}', i);
            std::size_t digitsEnd = i + 1;
            std::size_t index = 0;
            // Reads at most six digits, so index can't overflow; with a seventh digit the check
            // below fails and the text stays literal.
            while (digitsEnd < in_format.size() && in_format[digitsEnd] >= '0' && in_format[digitsEnd] <= '9' &&
                   digitsEnd - i <= 6) {
                index = index * 10 + static_cast<std::size_t>(in_format[digitsEnd] - '0');
                ++digitsEnd;
            }
            // For "{12,5}" close is 5, digitsEnd is 3 and index is 12; the comma qualifies it, and
            // the scan resumes at 6.
            const bool isPlaceholder = close != std::string_view::npos && digitsEnd > i + 1 &&
                                       (digitsEnd == close || in_format[digitsEnd] == ',' || in_format[digitsEnd] == ':');
            if (isPlaceholder && index < in_params.size()) {
                out_text += in_params[index];
                i = close + 1;
                continue;
            }
        }
        out_text += c;
        ++i;
    }
}

} // namespace game
