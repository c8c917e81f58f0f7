/*
 * Reads the scene's settings asset at most once, on creation or at an earlier request, and gives
 * later callers the same shared result.
 */
#include "character/animation/CharacterAnimationSettingsMono.h"

#include "engine/serial/Fields.h"

namespace game {

void CharacterAnimationSettingsMono::DescribeFields(engine::FieldList<CharacterAnimationSettingsMono>& out_fields) {
    out_fields.Add("Settings", &CharacterAnimationSettingsMono::m_settingsPath);
}

void CharacterAnimationSettingsMono::OnCreate() { GetSettings(); }

std::shared_ptr<const CharacterAnimationSettings> CharacterAnimationSettingsMono::GetSettings() {
    if (!m_loaded) {
        // Set before the load, so an asset that fails to read is not tried again.
        m_loaded = true;
        if (!m_settingsPath.empty()) m_settings = CharacterAnimationSettings::Load(m_settingsPath);
    }
    return m_settings;
}

} // namespace game
