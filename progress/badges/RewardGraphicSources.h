#pragma once
// What the event rewards' icons need of the higher modules: colour gradients (character), the
// make-up and outfit banks and the make-up menu's colour pairings (activities), the colour
// bottle (hair salon). A World context entry those modules fill at start-up; an empty member
// answers "none", so the reward shows a placeholder or nothing and is marked invalid.

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

struct RewardGraphicSources {
    struct ColourPairing {
        std::string m_iconKey;        // base icon in "MakeUpIcons"
        std::string m_colourIconKey;  // colour overlay in "MakeUpIcons"
    };

    // The named gradient's colour list; false when there is no such gradient.
    std::function<bool(const std::string& in_gradient, std::vector<glm::vec4>& out_colours)> m_gradientColours;
    // The icon key of the make-up / outfit bank item of that name; none when there is no item.
    std::function<std::optional<std::string>(const std::string& in_item)> m_makeUpIconKey;
    std::function<std::optional<std::string>(const std::string& in_item)> m_outfitIconKey;
    // The make-up menu's colour pairing of that element name.
    std::function<std::optional<ColourPairing>(const std::string& in_elementName)> m_colourPairing;
    // The colour-bottle picture of the gradient, unparented; null when it cannot be built.
    std::function<engine::RectTransform*(engine::RectTransform& in_container, const std::string& in_gradient)> m_colorBottleGraphic;
};

} // namespace game
