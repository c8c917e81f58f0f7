#pragma once
// The scene's default animation settings, for avatars created without their own: a scene
// component naming the settings asset, read on creation. Lives with its scene object. Main
// thread only.

#include "character/animation/CharacterAnimationSettings.h"

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>

namespace game {

class CharacterAnimationSettingsMono final : public engine::Component {
public:
    std::string m_settingsPath;  // serialised: resource path of the settings asset

    static void DescribeFields(engine::FieldList<CharacterAnimationSettingsMono>& out_fields);
    // The settings read from m_settingsPath (read now when not yet); null when they do not read.
    std::shared_ptr<const CharacterAnimationSettings> GetSettings();

protected:
    void OnCreate() override;

private:
    std::shared_ptr<const CharacterAnimationSettings> m_settings;
    bool m_loaded = false;
};

} // namespace game
