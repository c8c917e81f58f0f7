/*
 * Shows an atlas sprite on a UI Image or, when there is none, on a SpriteRenderer. Refresh does
 * all the work: it waits for the global director, finds the components if needed, loads the atlas
 * and sets the picture. OnCreate may try it at once, OnFrame repeats it until it succeeds, and
 * SetSprite calls it for a new key.
 */
#include "framework/data/UISpriteSetter.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/UIAtlasResource.h"
#include "framework/data/detail/SpriteSetterLookup.h"

namespace game {

void UISpriteSetter::DescribeFields(engine::FieldList<UISpriteSetter>& out_fields) {
    out_fields.Add("m_atlas", &UISpriteSetter::m_atlas)
        .Add("m_key", &UISpriteSetter::m_key)
        .Add("m_allowEmptySettings", &UISpriteSetter::m_allowEmptySettings)
        .Add("m_makeAtlasGlobal", &UISpriteSetter::m_makeAtlasGlobal);
}

void UISpriteSetter::FindComponents() {
    m_image = GetComponent<engine::Image>();
    m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_conditionalOverride = GetComponent<SpriteSetter::IConditionalOverride>();
    // Records that the search was made, even if it found nothing; Refresh uses this to work when
    // called before OnCreate.
    m_componentsFound = true;
}

void UISpriteSetter::OnCreate() {
    FindComponents();
    // m_allowEmptySettings skips only this immediate attempt; OnFrame still refreshes afterwards.
    if (!m_isInitialised && !m_allowEmptySettings) Refresh();
}

void UISpriteSetter::OnFrame() {
    if (!m_isInitialised) Refresh();
}

void UISpriteSetter::SetSprite(std::string_view in_key) {
    if (in_key == m_key) return;
    m_key = std::string(in_key);
    // Told before Refresh, so the override can react before the effective key is read.
    if (SpriteSetter::IConditionalOverride* override = m_conditionalOverride.Get()) override->OnKeyChanged(in_key);
    Refresh();
}

bool UISpriteSetter::Refresh() {
    if (!GlobalDirector::IsGlobalDirectorReady()) return false;
    if (!m_componentsFound) FindComponents();
    const std::shared_ptr<UIAtlasResource> atlas =
        detail::LoadSetterAtlas(GetEffectiveAtlas(), m_makeAtlasGlobal, "UISpriteSetter::Refresh", m_missingReported);
    if (atlas == nullptr) return false;
    // The Image takes precedence: with both components present the SpriteRenderer is left
    // untouched, and ShowSprite chooses the same way.
    if (engine::Image* image = m_image.Get()) {
        image->SetSprite(atlas->GetSprite(GetEffectiveKey()));
    } else if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) {
        renderer->SetSprite(atlas->GetSprite(GetEffectiveKey()));
    } else {
        // With nothing to draw on, m_isInitialised isn't set, so an object that has not yet
        // succeeded tries again each frame.
        return false;
    }
    m_isInitialised = true;
    return true;
}

void UISpriteSetter::ShowSprite(bool in_show) {
    if (engine::Image* image = m_image.Get()) {
        image->SetEnabled(in_show);
    } else if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) {
        renderer->SetEnabled(in_show);
    }
}

std::string_view UISpriteSetter::GetEffectiveAtlas() const { return detail::EffectiveAtlas(m_conditionalOverride.Get(), m_atlas); }

std::string_view UISpriteSetter::GetEffectiveKey() const { return detail::EffectiveKey(m_conditionalOverride.Get(), m_key); }

} // namespace game
