#pragma once
// The font set of a language ("Fonts/FontSet" with a variant suffix): font type -> font entry,
// with a default type for an empty or unknown one. Fonts load on first use (or at once when
// the set's language variant was found). Cached by TaggedResourceLoadService. Main thread only.

#include "engine/serial/FieldsFwd.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Font;
class Material;
} // namespace engine

namespace game {

// One font entry: the font asset "Fonts/" + AssetName (a TTF) and the name of its material.
struct LocalisedFont {
    std::string m_assetName;
    std::string m_materialName;
    std::shared_ptr<engine::Font> m_asset;         // runtime; null until loaded or when missing
    std::shared_ptr<engine::Material> m_material;  // runtime; null: the engine's text material

    // Loads the font (a missing one is logged and stays null).
    void Load();
    const std::shared_ptr<engine::Font>& GetTMPFontAsset() const { return m_asset; }
    const std::shared_ptr<engine::Material>& GetMaterial() const { return m_material; }

    static void DescribeFields(engine::FieldList<LocalisedFont>& out_fields);
};

struct LocalisedFontResource {
    int m_version = -1;     // -1 when nothing was read
    std::string m_default;  // a key of m_fonts
    std::map<std::string, LocalisedFont, std::less<>> m_fonts;
    LocalisedFont m_defaultFont;  // runtime: the entry of m_default once loaded
    bool m_initialised = false;   // runtime: the fonts are loaded

    // Loads every entry's font, in the map's order, once.
    void CacheFonts();
    // The entry of a non-empty type the set holds, else the default entry. Valid while the set lives.
    const LocalisedFont& GetFont(std::string_view in_type);
    const LocalisedFont& GetDefaultFont();

    static void DescribeFields(engine::FieldList<LocalisedFontResource>& out_fields);
};

} // namespace game
