#pragma once
// A TrueType font through FreeType, with its glyphs rasterised on demand into one shared
// texture page (white, coverage in alpha) per font, made when first asked for. Glyphs are
// cached by character, pixel size and style; bold and italic are synthesised when the face has
// no such style. A character the face lacks is taken from its fallback font (rasterised into
// this font's page, so a label keeps one texture). Loaded through Resources ("Fonts/DejaVuSans"
// finds the ".ttf"), every other font with the label's default font as its fallback; shared.
// Main thread.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/serial/EnumNames.h"

namespace engine {

class Resources;
class Texture;

enum class FontStyle { NORMAL, BOLD, ITALIC, BOLD_AND_ITALIC };

struct Glyph {
    glm::vec2 m_offset{0.0f};   // bitmap's bottom-left relative to the pen on the baseline
    glm::vec2 m_size{0.0f};     // bitmap size in pixels
    glm::vec2 m_uvMin{0.0f};
    glm::vec2 m_uvMax{0.0f};
    float m_advance = 0.0f;
    bool m_valid = false;        // false: the face lacks it, or the page is full
};

class Font {
public:
    static constexpr int k_pageSize = 1024;

    // A font over the bytes of a TTF/OTF file; check IsValid.
    explicit Font(std::vector<uint8_t> in_bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return m_face != nullptr; }
    // Characters this face lacks come from the fallback (null: none); glyphs cached before stay.
    void SetFallback(std::shared_ptr<Font> in_fallback) { m_fallback = std::move(in_fallback); }
    // The face or its fallback has a glyph of its own for the character (not the missing-glyph box).
    bool HasGlyph(char32_t in_character) const;
    // The glyph, rasterised on first use; valid until the font is destroyed.
    const Glyph& GetGlyph(char32_t in_character, int in_pixelSize, FontStyle in_style);
    float GetKerning(char32_t in_left, char32_t in_right, int in_pixelSize);
    // Line metrics of a size: ascender (above the baseline), descender (below, negative), line height.
    glm::vec3 GetLineMetrics(int in_pixelSize);
    // The glyph page (made on the first call); null for an invalid font.
    const std::shared_ptr<Texture>& GetTexture() const;

private:
    struct Key {
        char32_t m_character;
        int m_size;
        FontStyle m_style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& in_key) const {
            return (static_cast<std::size_t>(in_key.m_character) * 131u + static_cast<std::size_t>(in_key.m_size)) * 4u +
                   static_cast<std::size_t>(in_key.m_style);
        }
    };
    bool SetSize(int in_pixelSize);
    Glyph Rasterise(char32_t in_character, int in_pixelSize, FontStyle in_style);

    std::vector<uint8_t> m_bytes;
    void* m_face = nullptr;  // FT_Face
    int m_currentSize = 0;
    std::unordered_map<Key, Glyph, KeyHash> m_glyphs;
    mutable std::shared_ptr<Texture> m_page;  // 4 MB: made only once text asks for it
    std::shared_ptr<Font> m_fallback;
    // Shelf packing of the page.
    int m_shelfX = 1;
    int m_shelfY = 1;
    int m_shelfHeight = 0;
    bool m_fullLogged = false;
};

template <class T> struct ResourceType;
template <> struct ResourceType<Font> {
    static constexpr std::array<std::string_view, 2> k_extensions{".ttf", ".otf"};
    static std::shared_ptr<Font> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

} // namespace engine
ENGINE_ENUM_NAMES(engine::FontStyle, NORMAL, BOLD, ITALIC, BOLD_AND_ITALIC);
