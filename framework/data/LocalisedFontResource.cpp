/*
 * Names the stored fields of a font entry and of a font set, and loads the fonts on demand.
 * GetFont and GetDefaultFont both go through CacheFonts first, so whichever is called first pays
 * for loading the set and later calls only look up.
 */
#include "framework/data/LocalisedFontResource.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Font.h"
#include "framework/data/AssetBundleService.h"

namespace game {

void LocalisedFont::DescribeFields(engine::FieldList<LocalisedFont>& out_fields) {
    out_fields.Add("AssetName", &LocalisedFont::m_assetName).Add("MaterialName", &LocalisedFont::m_materialName);
}

void LocalisedFont::Load() {
    // A font already held is kept, and an entry without an asset name is left null.
    if (m_asset != nullptr || m_assetName.empty()) return;
    m_asset = AssetBundleService::LoadResource<engine::Font>("Fonts/" + m_assetName, ".asset");
    if (m_asset == nullptr) {
        engine::Log::Warning("LocalisedFont::Load", "no font 'Fonts/{}'; labels of this type keep their font", m_assetName);
    }
    // The engine draws every label with its text shader: a font set names no material of its own.
}

void LocalisedFontResource::DescribeFields(engine::FieldList<LocalisedFontResource>& out_fields) {
    out_fields.Add("Version", &LocalisedFontResource::m_version)
        .Add("Default", &LocalisedFontResource::m_default)
        .Add("Fonts", &LocalisedFontResource::m_fonts);
}

void LocalisedFontResource::CacheFonts() {
    if (m_initialised) return;
    for (auto& [type, font] : m_fonts) font.Load();
    // Copied after the loop, so that the copy shares the font just loaded. When m_default matches
    // no entry, m_defaultFont stays as constructed, with a null font.
    if (const auto found = m_fonts.find(m_default); found != m_fonts.end()) m_defaultFont = found->second;
    m_initialised = true;
}

const LocalisedFont& LocalisedFontResource::GetFont(std::string_view in_type) {
    CacheFonts();
    if (!in_type.empty()) {
        if (const auto found = m_fonts.find(in_type); found != m_fonts.end()) return found->second;
    }
    return m_defaultFont;
}

const LocalisedFont& LocalisedFontResource::GetDefaultFont() {
    CacheFonts();
    return m_defaultFont;
}

} // namespace game
