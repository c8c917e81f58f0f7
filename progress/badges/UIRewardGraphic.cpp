/*
 * Turns an icon, with an optional colour swatch, into a copy of a shared template. The constructor
 * and SetColorGradient only store keys and a colour; CreateGraphic makes the copy and applies
 * them, so the gradient has to be set before it is called. The caller receives the copy's
 * rectangle, or null when the template cannot be used.
 */
#include "progress/badges/UIRewardGraphic.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/data/UISpriteSetter.h"

namespace game {

UIRewardGraphic::UIRewardGraphic(std::string in_iconKey, std::string in_iconAtlas, bool in_colorBackground)
    : m_iconKey(std::move(in_iconKey)), m_iconAtlas(std::move(in_iconAtlas)), m_colorBackground(in_colorBackground) {}

bool UIRewardGraphic::SetColorGradient(std::string in_imageKey, std::string in_imageAtlas, std::span<const glm::vec4> in_gradientColours) {
    // Two neighbouring colours are read below, so for an index n the gradient needs at least n + 2
    // entries.
    if (in_gradientColours.size() <= k_swatchColourIndex + 1) {
        engine::Log::Warning("UIRewardGraphic::SetColorGradient", "a gradient of {} colours has no colours {} and {}; '{}' shows without its swatch",
                             in_gradientColours.size(), k_swatchColourIndex, k_swatchColourIndex + 1, m_iconKey);
        // Drops the key of an earlier successful call, so CreateGraphic does not draw an outdated
        // colour.
        m_colorImageKey.reset();
        return false;
    }
    m_colorImageKey = std::move(in_imageKey);
    m_colorImageAtlas = std::move(in_imageAtlas);
    // The swatch takes the even mix of the two colours: channels of 0.2 and 0.6 give 0.4.
    m_colorImageColor = glm::mix(in_gradientColours[k_swatchColourIndex], in_gradientColours[k_swatchColourIndex + 1], 0.5f);
    return true;
}

engine::RectTransform* UIRewardGraphic::CreateGraphic(engine::RectTransform& /*in_container*/) {
    engine::SceneObject* copy = SceneObjectUtils::InstantiateFromTemplatePath(k_templateAddress, true);
    if (copy == nullptr) return nullptr;
    if (copy->GetChildCount() <= static_cast<std::size_t>(k_colorChildIndex)) {
        engine::Log::Error("UIRewardGraphic::CreateGraphic", "'{}' lacks its icon and swatch children; no graphic for '{}'", k_templateAddress,
                           m_iconKey);
        // The copy already exists in the world, so it is destroyed before giving up; the caller
        // gets only null and could not remove it.
        copy->GetWorld().Destroy(*copy);
        return nullptr;
    }
    // Both children are fetched before any reordering, because moving the swatch to the front
    // shifts the child positions.
    engine::SceneObject& icon = copy->GetChild(k_iconChildIndex);
    engine::SceneObject& swatch = copy->GetChild(k_colorChildIndex);
    if (m_colorBackground) swatch.GetTransform().SetAsFirstSibling();  // drawn behind the icon
    if (auto* setter = icon.GetComponent<UISpriteSetter>()) {
        setter->m_atlas = m_iconAtlas;
        setter->m_key = m_iconKey;
        setter->Refresh();
    }
    if (m_colorImageKey) {
        if (auto* setter = swatch.GetComponent<UISpriteSetter>()) {
            setter->m_atlas = m_colorImageAtlas;
            setter->m_key = *m_colorImageKey;
            setter->Refresh();
        }
        // The tint is separate from the sprite, so it is applied even if the swatch has no sprite
        // setter.
        if (auto* image = swatch.GetComponent<engine::Image>()) image->SetColor(m_colorImageColor);
    } else {
        // Without a colour the template's swatch would remain in the picture as it stands, so it
        // is removed.
        copy->GetWorld().Destroy(swatch);
    }
    // Gives null if the template's root has a plain transform rather than a rectangle.
    return dynamic_cast<engine::RectTransform*>(&copy->GetTransform());
}

} // namespace game
