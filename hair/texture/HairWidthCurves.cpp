// The style width curves and the Base64 codec of saved width profiles.

#include "hair/texture/HairTextureSet.h"

#include <cstring>

namespace game::hair {

namespace {

// One knot of a piecewise cubic. m_slope is the change of width per unit of m_time, and it serves
// the segments on both sides of an inner key, so the curve has no kink there. Each table below
// must be non-empty and sorted by rising m_time, because EvaluateWidthCurve reads its ends and
// divides by the distance between neighbours.
struct Key {
    float m_time;
    float m_value;
    float m_slope;
};

constexpr Key k_straight[] = {{0.0f, 0.9f, 1.5589257f}, {0.212f, 1.2f, 0.4026134f}, {0.83f, 0.77f, -0.66667795f}, {1.0f, 0.6f, -0.7529008f}};
constexpr Key k_toasted[] = {{0.0f, 1.65f, 1.5589257f}, {0.15135947f, 1.8804916f, -0.008286501f}, {1.0f, 1.4496018f, 0.0f}};
constexpr Key k_curly[] = {{0.0f, 1.5497416f, 0.7113065f}, {1.0f, 1.3493181f, -0.064609684f}};
constexpr Key k_voltified[] = {{0.0f, 1.6992395f, 2.6716917f}, {0.09904212f, 2.254343f, 0.26375985f}, {1.0f, 1.3986875f, 0.0f}};
constexpr Key k_braid[] = {{0.0f, 2.0f, -0.0047683716f}, {1.0f, 1.3f, 0.0f}};
constexpr Key k_wavy[] = {{0.0f, 1.44f, 1.5589257f}, {0.212f, 1.92f, 0.4026134f}, {0.83f, 1.232f, -0.66667795f}, {1.0f, 0.96f, -0.7529008f}};
constexpr Key k_ponytail[] = {{0.004000187f, 0.30040294f, 8.25f}, {0.1836974f, 1.0039428f, 1.829818f}, {0.5518065f, 0.59882796f, -0.010293044f}, {1.0f, 0.74923146f, 0.45590392f}};

// Every type without a case of its own shares the ponytail keys. The spans view constant arrays,
// so they stay valid after the return.
std::span<const Key> KeysOf(HairPatternType in_type) {
    switch (in_type) {
    case HairPatternType::Straight: return k_straight;
    case HairPatternType::Toasted: return k_toasted;
    case HairPatternType::Curly: return k_curly;
    case HairPatternType::Voltified: return k_voltified;
    case HairPatternType::Braid: return k_braid;
    case HairPatternType::Wavy: return k_wavy;
    default: return k_ponytail;
    }
}

constexpr char k_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of k_alphabet, for example 'b' gives 1 + 26 = 27. The padding sign '=' also gives -1, so
// DecodeWidths has to deal with legal padding before it calls this.
int DecodeChar(char in_c) {
    if (in_c >= 'A' && in_c <= 'Z') return in_c - 'A';
    if (in_c >= 'a' && in_c <= 'z') return in_c - 'a' + 26;
    if (in_c >= '0' && in_c <= '9') return in_c - '0' + 52;
    if (in_c == '+') return 62;
    if (in_c == '/') return 63;
    return -1;
}

} // namespace

// Cubic Hermite interpolation between the two keys around in_t. Outside the keys the end values
// are held, not extrapolated, so a ponytail at 0 gets the value of its first key at 0.004.
float EvaluateWidthCurve(HairPatternType in_type, float in_t) {
    const std::span<const Key> keys = KeysOf(in_type);
    if (in_t <= keys.front().m_time) return keys.front().m_value;
    if (in_t >= keys.back().m_time) return keys.back().m_value;
    // Ends without a bounds check, because in_t is already known to lie before the last key.
    std::size_t k = 1;
    while (in_t > keys[k].m_time) ++k;
    const Key& a = keys[k - 1];
    const Key& b = keys[k];
    const float d = b.m_time - a.m_time;
    // Position within the segment, from 0 to 1. Straight at 0.106 lies in the first segment with d
    // = 0.212, so s = 0.5, h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125, and the width is about
    // 1.081.
    const float s = (in_t - a.m_time) / d;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The slopes are per unit of in_t but the basis runs over s, so each is multiplied by d.
    return h00 * a.m_value + h10 * d * a.m_slope + h01 * b.m_value + h11 * d * b.m_slope;
}

// Writes four bytes per width, low byte first, then Base64 with padding. A single 1.0f has the
// bytes 00 00 80 3F and becomes "AACAPw==". No widths give an empty text, which DecodeWidths
// refuses.
std::string EncodeWidths(std::span<const float> in_widths) {
    std::vector<uint8_t> bytes(in_widths.size() * 4);
    for (std::size_t i = 0; i < in_widths.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &in_widths[i], 4);
        for (int b = 0; b < 4; ++b) bytes[i * 4 + static_cast<std::size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes missing from the last group count as zero bits here, and '=' then marks how many
        // were missing.
        const uint32_t chunk = (static_cast<uint32_t>(bytes[i]) << 16) |
                               (left > 1 ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                               (left > 2 ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        text.push_back(k_alphabet[(chunk >> 18) & 63]);
        text.push_back(k_alphabet[(chunk >> 12) & 63]);
        text.push_back(left > 1 ? k_alphabet[(chunk >> 6) & 63] : '=');
        text.push_back(left > 2 ? k_alphabet[chunk & 63] : '=');
    }
    return text;
}

// Strict reverse of EncodeWidths: an empty text, a length that is not a multiple of four, a
// foreign character (line breaks included) or misplaced padding gives nullopt. The number of
// widths is not checked here.
std::optional<std::vector<float>> DecodeWidths(const std::string& in_text) {
    if (in_text.empty() || in_text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(in_text.size() / 4 * 3);
    for (std::size_t i = 0; i < in_text.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int c = 0; c < 4; ++c) {
            const char ch = in_text[i + static_cast<std::size_t>(c)];
            const bool last = i + 4 == in_text.size();
            // Padding is legal only as the third or fourth character of the last group. Anywhere
            // else '=' falls through and is refused below.
            if (ch == '=' && last && c >= 2) {
                values[c] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            values[c] = DecodeChar(ch);
            if (values[c] < 0) return std::nullopt;
        }
        const uint32_t chunk = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                               (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        // Each '=' takes one byte off the group: "Pw==" gives only 3F.
        bytes.push_back(static_cast<uint8_t>(chunk >> 16));
        if (padding < 2) bytes.push_back(static_cast<uint8_t>(chunk >> 8));
        if (padding < 1) bytes.push_back(static_cast<uint8_t>(chunk));
    }
    // Only whole floats are kept; one to three bytes left over are dropped.
    std::vector<float> widths(bytes.size() / 4);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const uint32_t bits = static_cast<uint32_t>(bytes[i * 4]) | (static_cast<uint32_t>(bytes[i * 4 + 1]) << 8) |
                              (static_cast<uint32_t>(bytes[i * 4 + 2]) << 16) | (static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
        std::memcpy(&widths[i], &bits, 4);
    }
    return widths;
}

// The table is indexed by the enum's value, so its order must follow the enum's. Values out of
// range read as "Straight".
const char* PatternTypeName(HairPatternType in_type) {
    static constexpr const char* k_names[] = {"Straight", "Toasted", "Curly", "Voltified", "Braid", "Wavy",
        "Ponytail_Straight", "Ponytail_Toasted", "Ponytail_Curly", "Ponytail_Voltified", "Ponytail_Braid", "Ponytail_Wavy"};
    const int index = static_cast<int>(in_type);
    return index >= 0 && index < 12 ? k_names[index] : "Straight";
}

} // namespace game::hair
