#pragma once
// The picture of an unlockable item: its icon over (or under) an optional colour swatch tinted
// with the item's colour, built from "Prefabs/UI/UIUnlockableItem" (child 0 the icon, child 1
// the swatch). A plain description object; the copies it builds belong to the caller. Main
// thread only.

#include "progress/locks/IUIGraphicProvider.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <string>

namespace game {

class UIRewardGraphic final : public IUIGraphicProvider {
public:
    static constexpr const char* k_templateAddress = "Prefabs/UI/UIUnlockableItem";
    static constexpr int k_iconChildIndex = 0;
    static constexpr int k_colorChildIndex = 1;
    // The swatch takes the halfway mix of these two gradient colours.
    static constexpr std::size_t k_swatchColourIndex = 4;

    UIRewardGraphic(std::string in_iconKey, std::string in_iconAtlas, bool in_colorBackground);

    // The swatch's sprite and the middle of the gradient's colours 4 and 5. A gradient shorter
    // than six colours has none there: the swatch is left out and the answer is false.
    bool SetColorGradient(std::string in_imageKey, std::string in_imageAtlas, std::span<const glm::vec4> in_gradientColours);
    void SetColor(const glm::vec4& in_colour) { m_colorImageColor = in_colour; }
    // The container is not used: the template gives the size.
    engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) override;

    const std::string& GetIconKey() const { return m_iconKey; }
    const std::optional<std::string>& GetColorImageKey() const { return m_colorImageKey; }
    const glm::vec4& GetColorImageColor() const { return m_colorImageColor; }

private:
    std::string m_iconKey;
    std::string m_iconAtlas;
    std::optional<std::string> m_colorImageKey;  // none: no swatch
    std::string m_colorImageAtlas;
    glm::vec4 m_colorImageColor{1.0f};
    bool m_colorBackground = false;
};

} // namespace game
