#pragma once
// Beside a SpriteSetter or UISpriteSetter: shows the seasonal atlas and/or sprite key while its
// theme is active. A scene component; main thread only.

#include "framework/data/SpriteSetter.h"

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <string>

namespace game {

class ThemeSpriteSetterOverride final : public engine::Component, public SpriteSetter::IConditionalOverride {
public:
    std::string m_theme;  // serialised
    std::string m_atlas;  // serialised; empty keeps the setter's atlas
    std::string m_key;    // serialised; empty keeps the setter's key

    static void DescribeFields(engine::FieldList<ThemeSpriteSetterOverride>& out_fields);

    std::string_view GetAtlas() const override { return m_atlas; }
    std::string_view GetKey() const override { return m_key; }
    bool ShouldOverrideAtlas() const override;
    bool ShouldOverrideKey() const override;
    void OnKeyChanged(std::string_view) override {}
    void OnAtlasChanged(std::string_view) override {}
    void SetSpriteSetter(SpriteSetter*) override {}
};

} // namespace game
