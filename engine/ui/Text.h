#pragma once
// A UI label: UTF-8 text in a font, size, style and colour, laid out in the rect (wrapped at
// word boundaries or overflowing, cut at the bottom or overflowing) and aligned by a text
// anchor. Glyphs are rasterised at the size they cover on the screen (font size times the
// canvas's pixel scale), so text stays sharp at any window size or density. The layout is
// redone only when the text, font, size, style, spacing, overflow, the rect or the scale
// change. With best fit on, a text that would be cut (a line dropped at the bottom or a line
// wider than the rect) is laid out at the largest size down to m_bestFitMinSize that shows it
// whole. Without a font the label uses "Fonts/DejaVuSans" from the resources.
// A scene component on a RectTransform object. Main thread.

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;
enum class FontStyle;

enum class HorizontalWrapMode { WRAP, OVERFLOW };
enum class VerticalWrapMode { TRUNCATE, OVERFLOW };

class Text : public Graphic, public ILayoutSource {
public:
    static constexpr const char* k_defaultFont = "Fonts/DejaVuSans";
    // Glyphs are rasterised at most this many pixels high, however far the canvas scales.
    static constexpr int k_maxRasterSize = 256;

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle{};
    TextAnchor m_alignment = TextAnchor::UPPER_LEFT;
    float m_lineSpacing = 1.0f;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::WRAP;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::TRUNCATE;
    bool m_bestFit = false;
    int m_bestFitMinSize = 10;

    static void DescribeFields(FieldList<Text>& out_fields);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string in_text) { m_text = std::move(in_text); }

    // Where the glyphs are, in local space (empty rect for no text).
    Rect GetRenderedBounds();
    // Width of the text on one line and height of its lines (wrapped to the rect when wrapping).
    glm::vec2 GetPreferredSize() override;
    // Lays the text out now if anything changed (the canvas does so before it draws).
    void Rebuild();
    // The size the text is laid out at: the font size, or smaller under best fit.
    int GetLaidOutFontSize();
    // Every line is shown and none is wider than the rect.
    bool ShowsWholeText();

    void PopulateMesh(UIMesh& out_mesh) override;
    Texture* GetMainTexture() const override;
    const char* GetDefaultShader() const override { return "Text"; }
    bool SnapsToPixels() const override { return true; }

protected:
    bool HasGeometryInputChanged() override;

private:
    struct Quad {
        glm::vec2 m_min, m_max, m_uvMin, m_uvMax;
    };
    struct Settings {
        const Font* m_font = nullptr;
        int m_size = 0;
        int m_style = 0;
        int m_alignment = 0;
        float m_lineSpacing = 0.0f;
        int m_horizontal = 0;
        int m_vertical = 0;
        bool m_bestFit = false;
        int m_bestFitMinSize = 0;
        glm::vec2 m_rectSize{0.0f};
        glm::vec2 m_pivot{0.0f};
        float m_pixelScale = 0.0f;
        bool operator==(const Settings&) const = default;
    };
    Font* ResolveFont();
    Settings CurrentSettings(const Font& in_font, const RectTransform& in_rect) const;
    // Pixel size the glyphs of a font size are rasterised at: it times the canvas's pixel scale.
    int GetRasterSize(int in_fontSize) const;
    // Lays out at the font size into m_quads; in_width < 0 lays out on unbounded lines. True
    // when every line is shown and none is wider than the rect.
    bool Layout(Font& in_font, int in_fontSize, float in_width, const Rect& in_rect, bool in_truncate);

    std::vector<Quad> m_quads;
    std::vector<char32_t> m_characters;
    std::vector<std::size_t> m_lineStarts;   // index into m_characters of each line's first character
    std::vector<float> m_lineWidths;
    Settings m_laidOut;
    std::string m_laidOutText;
    bool m_hasLayout = false;
    bool m_fontLookedUp = false;
    bool m_showsWholeText = true;
    int m_laidOutSize = 0;
    Rect m_bounds;
    glm::vec2 m_textSize{0.0f};
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, WRAP, OVERFLOW);
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, TRUNCATE, OVERFLOW);
