/*
 * Answers separately whether the atlas and the key are to be replaced, both depending on the same
 * theme.
 */
#include "progress/theme/ThemeSpriteSetterOverride.h"

#include "engine/serial/Fields.h"
#include "progress/theme/ThemeBank.h"

namespace game {

void ThemeSpriteSetterOverride::DescribeFields(engine::FieldList<ThemeSpriteSetterOverride>& out_fields) {
    out_fields.Add("m_theme", &ThemeSpriteSetterOverride::m_theme)
        .Add("m_atlas", &ThemeSpriteSetterOverride::m_atlas)
        .Add("m_key", &ThemeSpriteSetterOverride::m_key);
}

bool ThemeSpriteSetterOverride::ShouldOverrideAtlas() const {
    // The empty test comes first, so without an atlas the bank is neither consulted nor created.
    return !m_atlas.empty() && ThemeBank::GetInstance().IsThemeActive(m_theme);
}

bool ThemeSpriteSetterOverride::ShouldOverrideKey() const {
    return !m_key.empty() && ThemeBank::GetInstance().IsThemeActive(m_theme);
}

} // namespace game
