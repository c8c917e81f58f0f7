#include "framework/data/LocalisedFontResource.h"

namespace game {

void LocalisedFont::Load() {
    // Font assets arrive with the engine's text rendering; until then labels keep their font.
}

void LocalisedFontResource::CacheFonts() {
    if (m_initialised) return;
    for (auto& [type, font] : m_fonts) font.Load();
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
