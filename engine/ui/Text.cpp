/*
 * Lays out a UTF-8 string as textured glyph quads for a label's rect, with wrapping, alignment,
 * truncation and best fit. Rebuild is the centre: it compares the text and a snapshot of the
 * settings with those of the last layout and runs Layout only when something differs. Layout
 * decodes the text, finds the lines, then places glyphs into m_quads. The size and bounds getters
 * and PopulateMesh all call Rebuild first, so they can be used in any order.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderCodecs.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

// Reads a font by name through the current world's resources. It stands above DescribeFields
// because a specialisation must be declared before the first use that would instantiate the
// template.
template <> struct Codec<std::shared_ptr<Font>> {
    static bool Read(const Json& in_json, std::shared_ptr<Font>& out_value, ReadContext& io_ctx) {
        return detail::ReadNamed(in_json, out_value, io_ctx, "font", [](const std::string& in_path) {
            World* world = World::Current();
            return world != nullptr ? world->GetResources().Load<Font>(in_path) : nullptr;
        });
    }
    static void Write(const std::shared_ptr<Font>&, Json& out_json) { out_json = nullptr; }
};

namespace {

// Punctuation that closes what comes before it and so never starts a wrapped line (in
// Japanese and Chinese, which break between any two characters, as in a word too long for its
// line): the comma, full stop, marks, closing brackets, the long vowel mark and small tsu.
bool ClosesPrecedingText(char32_t in_c) {
    constexpr std::u32string_view k_closing = U",.!?:;)]}\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300D\u300F\u3011\u2026\u30FC\u3063\u30C3";
    return k_closing.find(in_c) != std::u32string_view::npos;
}

// Decodes UTF-8; a broken sequence becomes U+FFFD.
void DecodeUtf8(const std::string& in_text, std::vector<char32_t>& out_characters) {
    out_characters.clear();
    const std::size_t count = in_text.size();
    for (std::size_t i = 0; i < count;) {
        const auto lead = static_cast<unsigned char>(in_text[i]);
        int extra = 0;
        char32_t code = lead;
        if (lead >= 0x80) {
            // The lead byte's high bits give the number of continuation bytes, and its low bits
            // start the code. Example: E3 81 82 has two more bytes and starts with 3; then 3 * 64
            // + 1 = 193 and 193 * 64 + 2 = 0x3042. A stray continuation byte matches no pattern
            // and gets -1.
            if ((lead >> 5) == 0x6) extra = 1, code = lead & 0x1F;
            else if ((lead >> 4) == 0xE) extra = 2, code = lead & 0x0F;
            else if ((lead >> 3) == 0x1E) extra = 3, code = lead & 0x07;
            else extra = -1;
        }
        // A sequence cut off by the end of the string is rejected before its missing bytes are
        // read. The max keeps -1 from turning into a huge unsigned number.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(std::max(extra, 0)) < count;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(in_text[i + k]);
            ok = (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        out_characters.push_back(ok ? code : char32_t(0xFFFD));
        // After a broken sequence only one byte is skipped, so a valid character behind it
        // survives: C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
}

} // namespace

void Text::DescribeFields(FieldList<Text>& out_fields) {
    out_fields.Inherit<Graphic>()
        .Add("m_text", &Text::m_text)
        .Add("m_font", &Text::m_font)
        .Add("m_fontSize", &Text::m_fontSize)
        .Add("m_fontStyle", &Text::m_fontStyle)
        .Add("m_alignment", &Text::m_alignment)
        .Add("m_lineSpacing", &Text::m_lineSpacing)
        .Add("m_horizontalOverflow", &Text::m_horizontalOverflow)
        .Add("m_verticalOverflow", &Text::m_verticalOverflow)
        .Add("m_bestFit", &Text::m_bestFit)
        .Add("m_bestFitMinSize", &Text::m_bestFitMinSize);
}

Font* Text::ResolveFont() {
    // The flag limits the default font's lookup, and its warning, to one attempt; without it a
    // missing font would be searched for and logged at every rebuild.
    if (m_font == nullptr && !m_fontLookedUp) {
        m_fontLookedUp = true;
        if (World* world = World::Current()) m_font = world->GetResources().Load<Font>(k_defaultFont);
        if (m_font == nullptr) Log::Warning("Text::ResolveFont", "label '{}' has no font and '{}' is missing; it shows nothing",
                                            GetObject().GetName(), k_defaultFont);
    }
    return m_font.get();
}

// Does not look the font up itself, so it is null until ResolveFont has filled m_font.
Texture* Text::GetMainTexture() const { return m_font != nullptr ? m_font->GetTexture().get() : nullptr; }

int Text::GetRasterSize(int in_fontSize) const {
    // A scale that is zero or negative counts as 1. Example: font size 20 at scale 1.5 is
    // rasterised at 30.
    const float scale = GetPixelScale() > 0.0f ? GetPixelScale() : 1.0f;
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(std::max(in_fontSize, 1)) * scale)), 1, k_maxRasterSize);
}

// Glyphs come at the raster size, in screen pixels; one raster pixel is 1 / scale local units,
// so that each glyph maps onto whole pixels of the screen. Pens and baselines are rounded to
// whole raster pixels for the same reason. Past the largest raster size the glyphs are
// stretched to the font size instead.
bool Text::Layout(Font& in_font, int in_fontSize, float in_width, const Rect& in_rect, bool in_truncate) {
    const int size = GetRasterSize(in_fontSize);
    const float scale = GetPixelScale() > 0.0f ? GetPixelScale() : 1.0f;
    // At scale 1.5, size 20 is rasterised at 30 and a unit is 2/3, so 30 pixels span 20 local
    // units again. At the cap, the ratio of the font size to the raster size does the same job.
    const float unit = size < k_maxRasterSize ? 1.0f / scale : static_cast<float>(std::max(in_fontSize, 1)) / static_cast<float>(size);
    auto snap = [unit](float in_value) { return std::round(in_value / unit) * unit; };
    const glm::vec3 metrics = in_font.GetLineMetrics(size) * unit;
    const float lineHeight = metrics.z * m_lineSpacing;
    DecodeUtf8(m_text, m_characters);

    // Lines: break at newlines, and (when wrapping) before the word that would pass the width.
    m_lineStarts.assign(1, 0);
    // m_lineStarts holds the index of each line's first character. A width is added when a line
    // closes, so the two lists match in length only after the final push below the loop; empty
    // text still gives one line of width 0.
    m_lineWidths.clear();
    float x = 0.0f;
    std::size_t wordStart = 0;
    float widthAtWordStart = 0.0f;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const char32_t c = m_characters[i];
        if (c == U'\n') {
            m_lineWidths.push_back(x);
            m_lineStarts.push_back(i + 1);
            x = 0.0f;
            wordStart = i + 1;
            continue;
        }
        // A space marks the latest place to break. The width stored here includes the space, which
        // is subtracted again if the line ends there.
        if (c == U' ') {
            wordStart = i + 1;
            widthAtWordStart = x + in_font.GetGlyph(c, size, m_fontStyle).m_advance * unit;
        }
        const float advance = in_font.GetGlyph(c, size, m_fontStyle).m_advance * unit;
        // A space past the width stays at the line's end (and out of its width): the next
        // character moves the word after it to the next line.
        if (in_width >= 0.0f && x + advance > in_width + 0.01f && i > m_lineStarts.back() && c != U' ') {
            // Example: width 50, characters 10 wide, "abc defg". At 'e' the line would reach 60,
            // so it closes with 40 - 10 = 30, the next one starts at 'd', and x is recounted as
            // 10.
            if (wordStart > m_lineStarts.back()) {
                // Move the word to the next line.
                m_lineWidths.push_back(std::max(widthAtWordStart - in_font.GetGlyph(U' ', size, m_fontStyle).m_advance * unit, 0.0f));
                m_lineStarts.push_back(wordStart);
                x = 0.0f;
                for (std::size_t k = wordStart; k < i; ++k) x += in_font.GetGlyph(m_characters[k], size, m_fontStyle).m_advance * unit;
            } else {
                // Break between two characters; the one before a closing mark goes down with it.
                const std::size_t at = ClosesPrecedingText(c) && i - 1 > m_lineStarts.back() ? i - 1 : i;
                const float carried = at < i ? in_font.GetGlyph(m_characters[at], size, m_fontStyle).m_advance * unit : 0.0f;
                m_lineWidths.push_back(x - carried);
                m_lineStarts.push_back(at);
                x = carried;
            }
            // The new line has no space to break at yet; setting the word start to the line start
            // selects the character break until one appears.
            wordStart = m_lineStarts.back();
            widthAtWordStart = 0.0f;
        }
        x += advance;
    }
    m_lineWidths.push_back(x);

    std::size_t lines = m_lineStarts.size();
    if (in_truncate && lineHeight > 0.0f) {
        // Keeps whole lines only, but at least one: a height of 50 with lines of 20 shows two. The
        // 0.01 stops rounding from dropping a line that fits exactly.
        lines = std::min(lines, static_cast<std::size_t>(std::max(1.0f, std::floor((in_rect.m_size.y + 0.01f) / lineHeight))));
    }
    const float blockHeight = lineHeight * static_cast<float>(lines);
    m_textSize = {0.0f, blockHeight};
    for (std::size_t line = 0; line < lines; ++line) m_textSize.x = std::max(m_textSize.x, m_lineWidths[line]);

    const glm::vec2 fraction = AnchorFraction(m_alignment);
    // The fraction shares out the spare height: 0 starts at the rect's top, 0.5 leaves half above
    // and 1 rests on the bottom. When the block is taller than the rect, the spare is negative and
    // the text sticks out accordingly.
    const float top = in_rect.GetMax().y - (in_rect.m_size.y - blockHeight) * fraction.y;
    m_quads.clear();
    glm::vec2 boundsMin(0.0f), boundsMax(0.0f);
    bool any = false;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t end = line + 1 < m_lineStarts.size() ? m_lineStarts[line + 1] : m_characters.size();
        float pen = snap(in_rect.m_min.x + (in_rect.m_size.x - m_lineWidths[line]) * fraction.x);
        // Extra line spacing is split evenly above and below the line: a metric height of 20 with
        // spacing 1.5 gives 30, so 5 goes above.
        const float baseline = snap(top - metrics.x - lineHeight * static_cast<float>(line) - (lineHeight - metrics.z) * 0.5f);
        char32_t previous = 0;
        for (std::size_t i = m_lineStarts[line]; i < end; ++i) {
            const char32_t c = m_characters[i];
            if (c == U'\n') continue;
            if (previous != 0) pen += in_font.GetKerning(previous, c, size) * unit;
            const Glyph& glyph = in_font.GetGlyph(c, size, m_fontStyle);
            if (glyph.m_valid && glyph.m_size.x > 0.0f) {
                // Only the drawn position is rounded. The pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const glm::vec2 min(snap(pen) + glyph.m_offset.x * unit, baseline + glyph.m_offset.y * unit);
                const glm::vec2 max = min + glyph.m_size * unit;
                m_quads.push_back({min, max, glyph.m_uvMin, glyph.m_uvMax});
                // The first quad sets the bounds outright; merging it with the initial zeros would
                // stretch them to the origin.
                boundsMin = any ? glm::min(boundsMin, min) : min;
                boundsMax = any ? glm::max(boundsMax, max) : max;
                any = true;
            }
            pen += glyph.m_advance * unit;
            previous = c;
        }
    }
    m_bounds = any ? Rect{boundsMin, boundsMax - boundsMin} : Rect{};
    // True when no line was cut and the widest line fits the rect. Height is judged only through
    // truncation, so text allowed to overflow vertically passes on width alone.
    return lines == m_lineStarts.size() && m_textSize.x <= in_rect.m_size.x + 0.01f;
}

// Gathers what the layout depends on besides the text itself. A new field that affects Layout must
// be added here, or changing it would leave the old layout in place. Colour is absent because
// PopulateMesh reads it afresh.
Text::Settings Text::CurrentSettings(const Font& in_font, const RectTransform& in_rect) const {
    return {&in_font, m_fontSize, static_cast<int>(m_fontStyle), static_cast<int>(m_alignment), m_lineSpacing,
            static_cast<int>(m_horizontalOverflow), static_cast<int>(m_verticalOverflow), m_bestFit, m_bestFitMinSize,
            in_rect.GetRect().m_size,
            in_rect.GetPivot(), GetPixelScale()};
}

bool Text::HasGeometryInputChanged() {
    RectTransform* rect = GetRectTransform();
    Font* font = ResolveFont();
    // With nothing to lay out, an existing layout still counts as a change, so that it gets
    // cleared; once Rebuild has done so, this returns false.
    if (rect == nullptr || font == nullptr) return m_hasLayout;
    return !m_hasLayout || m_laidOutText != m_text || CurrentSettings(*font, *rect) != m_laidOut;
}

void Text::Rebuild() {
    RectTransform* rect = GetRectTransform();
    Font* font = ResolveFont();
    if (rect == nullptr || font == nullptr) {
        if (m_hasLayout) SetVerticesDirty();
        m_quads.clear();
        m_bounds = {};
        m_hasLayout = false;
        return;
    }
    const Settings settings = CurrentSettings(*font, *rect);
    // This early return makes it cheap for the getters to call Rebuild each time.
    if (m_hasLayout && settings == m_laidOut && m_laidOutText == m_text) return;
    SetVerticesDirty();
    const Rect area = rect->GetRect();
    const float width = m_horizontalOverflow == HorizontalWrapMode::WRAP ? area.m_size.x : -1.0f;
    const bool truncate = m_verticalOverflow == VerticalWrapMode::TRUNCATE;
    m_laidOutSize = m_fontSize;
    m_showsWholeText = Layout(*font, m_laidOutSize, width, area, truncate);
    // Best fit: one size smaller at a time; layouts are redone only when the text or rect change.
    const int smallest = std::min(std::max(m_bestFitMinSize, 1), m_fontSize);
    // Each pass is a complete layout at the smaller size. It stops at the first size that shows
    // everything, or at the smallest one even if that still doesn't fit.
    while (m_bestFit && !m_showsWholeText && m_laidOutSize > smallest) {
        --m_laidOutSize;
        m_showsWholeText = Layout(*font, m_laidOutSize, width, area, truncate);
    }
    m_laidOut = settings;
    m_laidOutText = m_text;
    m_hasLayout = true;
}

int Text::GetLaidOutFontSize() {
    Rebuild();
    return m_hasLayout ? m_laidOutSize : m_fontSize;
}

bool Text::ShowsWholeText() {
    Rebuild();
    return m_showsWholeText;
}

Rect Text::GetRenderedBounds() {
    Rebuild();
    return m_bounds;
}

// Measured from the layout in the current rect, so wrapping affects the width, and lines removed
// by truncation are not counted.
glm::vec2 Text::GetPreferredSize() {
    Rebuild();
    return m_textSize;
}

void Text::PopulateMesh(UIMesh& out_mesh) {
    Rebuild();
    const glm::vec4 colour = GetDrawColor();
    for (const Quad& quad : m_quads) {
        // Corners and texture coordinates are listed in the same order, from the minimum corner
        // round to the left edge's upper end, and must stay paired.
        out_mesh.AddQuad({{quad.m_min.x, quad.m_min.y}, {quad.m_max.x, quad.m_min.y}, {quad.m_max.x, quad.m_max.y},
                          {quad.m_min.x, quad.m_max.y}},
                         {{quad.m_uvMin.x, quad.m_uvMin.y}, {quad.m_uvMax.x, quad.m_uvMin.y},
                          {quad.m_uvMax.x, quad.m_uvMax.y}, {quad.m_uvMin.x, quad.m_uvMax.y}},
                         colour);
    }
}

} // namespace engine
