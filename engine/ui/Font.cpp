/*
 * Rasterises characters with FreeType and packs them into one texture page. GetGlyph answers from
 * the cache or calls Rasterise, which sets the face's size, picks this face or the fallback's,
 * styles and renders the outline, then copies the coverage to the next free place on the current
 * shelf. The face holds one size at a time, so the measuring and rasterising methods go through
 * SetSize first. Places on the page are never reclaimed.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

FT_Library Library() {
    // The initialiser runs once, so a failed start is logged once and every later call returns the
    // same null.
    static FT_Library s_library = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) Log::Error("Font::Library", "FreeType cannot start; text draws nothing");
        return library;
    }();
    return s_library;
}

FT_Face Face(void* in_face) { return static_cast<FT_Face>(in_face); }

} // namespace

Font::Font(std::vector<uint8_t> in_bytes) : m_bytes(std::move(in_bytes)) {
    FT_Face face = nullptr;
    if (Library() == nullptr ||
        FT_New_Memory_Face(Library(), m_bytes.data(), static_cast<FT_Long>(m_bytes.size()), 0, &face) != 0) {
        Log::Error("Font::Font", "{} bytes are not a font FreeType can read", m_bytes.size());
        return;
    }
    m_face = face;
}

const std::shared_ptr<Texture>& Font::GetTexture() const {
    if (m_page == nullptr && m_face != nullptr) {
        m_page = std::make_shared<Texture>(k_pageSize, k_pageSize);
        m_page->SetName("FontPage");
        // White with zero alpha, so filtering at a glyph's edge blends only coverage and brings in
        // no dark colour.
        m_page->Fill({255, 255, 255, 0});
    }
    return m_page;
}

Font::~Font() {
    // Members are destroyed after this body, so the face closes while its bytes still exist.
    if (m_face != nullptr) FT_Done_Face(Face(m_face));
}

bool Font::SetSize(int in_pixelSize) {
    if (m_face == nullptr) return false;
    if (m_currentSize == in_pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(m_face), 0, static_cast<FT_UInt>(in_pixelSize)) != 0) return false;
    m_currentSize = in_pixelSize;
    return true;
}

glm::vec3 Font::GetLineMetrics(int in_pixelSize) {
    if (!SetSize(in_pixelSize)) return glm::vec3(0.0f);
    const FT_Size_Metrics& metrics = Face(m_face)->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 1216 is 19 pixels.
    return {metrics.ascender / 64.0f, metrics.descender / 64.0f, metrics.height / 64.0f};
}

float Font::GetKerning(char32_t in_left, char32_t in_right, int in_pixelSize) {
    if (!SetSize(in_pixelSize) || !FT_HAS_KERNING(Face(m_face))) return 0.0f;
    FT_Vector kerning{};
    FT_Get_Kerning(Face(m_face), FT_Get_Char_Index(Face(m_face), in_left), FT_Get_Char_Index(Face(m_face), in_right),
                   FT_KERNING_DEFAULT, &kerning);
    return kerning.x / 64.0f;
}

bool Font::HasGlyph(char32_t in_character) const {
    if (m_face != nullptr && FT_Get_Char_Index(Face(m_face), in_character) != 0) return true;
    return m_fallback != nullptr && m_fallback->HasGlyph(in_character);
}

const Glyph& Font::GetGlyph(char32_t in_character, int in_pixelSize, FontStyle in_style) {
    const Key key{in_character, in_pixelSize, in_style};
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) return found->second;
    // Failed results are cached too, so they are not retried. References to map elements survive
    // later insertions, which lets callers keep the returned glyph.
    return m_glyphs.emplace(key, Rasterise(in_character, in_pixelSize, in_style)).first->second;
}

Glyph Font::Rasterise(char32_t in_character, int in_pixelSize, FontStyle in_style) {
    Glyph glyph;
    if (!SetSize(in_pixelSize)) return glyph;
    FT_Face face = Face(m_face);
    FT_UInt index = FT_Get_Char_Index(face, in_character);
    // Index 0 is the face's missing-glyph box. It stays in use when the fallback has no glyph
    // either. Sizing through the fallback's own SetSize keeps its m_currentSize true to its face.
    if (index == 0 && m_fallback != nullptr && m_fallback->SetSize(in_pixelSize)) {
        FT_Face fallback = Face(m_fallback->m_face);
        if (const FT_UInt fallbackIndex = FT_Get_Char_Index(fallback, in_character); fallbackIndex != 0) {
            face = fallback;
            index = fallbackIndex;
        }
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return glyph;
    const bool bold = in_style == FontStyle::BOLD || in_style == FontStyle::BOLD_AND_ITALIC;
    const bool italic = in_style == FontStyle::ITALIC || in_style == FontStyle::BOLD_AND_ITALIC;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold) FT_Outline_Embolden(&slot->outline, in_pixelSize * 3);  // 26.6: about 1/21 of the size
        if (italic) {
            // 16.16 fixed point: 0x366A is about 0.2126, so a point 20 pixels above the baseline
            // moves about 4.25 to the right and the baseline itself stays put.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Emboldening the outline leaves the slot's advance alone, so the added width is put in here:
    // at size 32, 96/64 = 1.5 pixels of weight against 1.52 of advance.
    glyph.m_advance = slot->advance.x / 64.0f + (bold ? in_pixelSize / 21.0f : 0.0f);
    glyph.m_size = glm::vec2(bitmap.width, bitmap.rows);
    // bitmap_top is measured from the baseline up to the top row. A "g" with top 10 and 14 rows
    // gets a bottom of -4, below the baseline.
    glyph.m_offset = glm::vec2(slot->bitmap_left, slot->bitmap_top - static_cast<int>(bitmap.rows));
    glyph.m_valid = true;
    // Still valid, so its advance moves the pen, but it takes no room on the page.
    if (bitmap.width == 0 || bitmap.rows == 0) return glyph;  // a space

    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // The extra 1 keeps an empty texel between neighbours so filtering does not mix them. At x
    // 1000 a glyph 30 wide needs 1031 > 1024 and opens a new shelf; from y 1 with height 20 that
    // shelf starts at 22.
    if (m_shelfX + w + 1 > k_pageSize) {
        m_shelfX = 1;
        m_shelfY += m_shelfHeight + 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + 1 > k_pageSize) {
        if (!m_fullLogged) Log::Warning("Font::Rasterise", "glyph page is full; further characters are left out");
        m_fullLogged = true;
        glyph.m_valid = false;
        return glyph;
    }
    // FreeType rows run top down; the page is bottom-first.
    std::vector<Color32> block(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // Rows are stepped by pitch, not width, since FreeType may pad them.
        const uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int column = 0; column < w; ++column) {
            block[static_cast<std::size_t>(h - 1 - row) * w + column] = {255, 255, 255, source[column]};
        }
    }
    Texture& page = *GetTexture();
    page.SetPixels32(m_shelfX, m_shelfY, w, h, block);
    page.Apply();
    glyph.m_uvMin = glm::vec2(m_shelfX, m_shelfY) / static_cast<float>(k_pageSize);
    glyph.m_uvMax = glm::vec2(m_shelfX + w, m_shelfY + h) / static_cast<float>(k_pageSize);
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return glyph;
}

std::shared_ptr<Font> ResourceType<Font>::Load(const std::filesystem::path& in_file, Resources& in_resources) {
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(in_file);
    if (!bytes) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    auto font = std::make_shared<Font>(std::move(*bytes));
    if (!font->IsValid()) return nullptr;
    // The default font itself gets no fallback; loading it here would ask for the same file again
    // from within its own load.
    if (in_resources.Find(Text::k_defaultFont, ResourceType<Font>::k_extensions) != in_file) {
        font->SetFallback(in_resources.Load<Font>(Text::k_defaultFont));
    }
    return font;
}

} // namespace engine
