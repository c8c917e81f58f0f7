/*
 * Puts one atlas sprite on the SpriteRenderer of the same object, letting an optional override
 * component have a say in atlas and key. OnCreate finds both components, OnFrame calls Refresh
 * until m_isInitialised is set, and SetSprite refreshes at once for a new key. Refresh is the
 * single place that loads the atlas and changes the picture.
 */
#include "framework/data/SpriteSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"
#include "framework/data/UIAtlasResource.h"
#include "framework/data/detail/SpriteSetterLookup.h"

namespace game {

void SpriteSetter::DescribeFields(engine::FieldList<SpriteSetter>& out_fields) {
    out_fields.Add("m_atlas", &SpriteSetter::m_atlas).Add("m_key", &SpriteSetter::m_key);
}

void SpriteSetter::OnCreate() {
    m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_conditionalOverride = GetComponent<IConditionalOverride>();
    if (IConditionalOverride* override = m_conditionalOverride.Get()) override->SetSpriteSetter(this);
}

void SpriteSetter::OnFrame() {
    if (!m_isInitialised) Refresh();
}

void SpriteSetter::SetSprite(std::string_view in_key) {
    if (in_key == m_key) return;
    m_key = std::string(in_key);
    // The override hears of the new key before Refresh, because Refresh works out the effective
    // key with the override's help.
    if (IConditionalOverride* override = m_conditionalOverride.Get()) override->OnKeyChanged(in_key);
    Refresh();
}

bool SpriteSetter::Refresh() {
    engine::SpriteRenderer* renderer = m_spriteRenderer.Get();
    // Without a renderer the atlas is not looked up at all, and m_isInitialised stays unset on a
    // first attempt, so OnFrame tries again.
    if (renderer == nullptr) return false;
    const std::shared_ptr<UIAtlasResource> atlas =
        detail::LoadSetterAtlas(GetEffectiveAtlas(), false, "SpriteSetter::Refresh", m_missingReported);
    if (atlas == nullptr) return false;
    renderer->SetSprite(atlas->GetSprite(GetEffectiveKey()));
    m_isInitialised = true;
    return true;
}

void SpriteSetter::ShowSprite(bool in_show) {
    if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) renderer->SetEnabled(in_show);
}

std::string_view SpriteSetter::GetEffectiveAtlas() const { return detail::EffectiveAtlas(m_conditionalOverride.Get(), m_atlas); }

std::string_view SpriteSetter::GetEffectiveKey() const { return detail::EffectiveKey(m_conditionalOverride.Get(), m_key); }

} // namespace game
