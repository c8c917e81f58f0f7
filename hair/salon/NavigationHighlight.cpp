#include "hair/salon/NavigationHighlight.h"

#include "framework/tween/EasingCurves.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

#include <glm/common.hpp>

#include <cmath>

namespace game {
namespace {

constexpr glm::vec4 k_white{1.0f};

void Show(engine::Image& io_icon, const glm::vec4& in_colour, float in_scale) {
    io_icon.SetColor(in_colour);
    io_icon.GetTransform().SetLocalScale(glm::vec3(in_scale, in_scale, 1.0f));
}

} // namespace

void NavigationHighlight::OnCreate() {
    std::vector<engine::Image*> images;
    GetObject().GetComponentsInChildren(images, true);
    for (engine::Image* image : images) {
        if (image->GetObject().GetName() != "Highlight") continue;
        image->SetColor(k_clearColour);
        m_highlightIcons.emplace_back(image);
    }
}

void NavigationHighlight::UpdateHighlight(float in_sectionPosition) {
    const int from = static_cast<int>(std::floor(in_sectionPosition));
    const int to = static_cast<int>(std::ceil(in_sectionPosition));
    if (from < 0 || to >= static_cast<int>(m_highlightIcons.size())) return;
    float progress = in_sectionPosition - static_cast<float>(from);
    if (progress == 0.0f) progress = 1.0f;
    for (const engine::Ref<engine::Image>& icon : m_highlightIcons) {
        if (icon) icon->SetColor(k_clearColour);
    }
    // The icon being left fades out over the first half of the way.
    if (engine::Image* leaving = m_highlightIcons[from].Get()) {
        const float fade = glm::clamp(2.0f * progress, 0.0f, 1.0f);
        Show(*leaving, glm::mix(k_white, k_clearColour, fade), glm::mix(k_highlightedScale, 1.0f, fade));
    }
    // The icon being approached comes in over the last part; at a whole position it is the same
    // icon and this wins.
    if (engine::Image* approached = m_highlightIcons[to].Get()) {
        const float show = glm::clamp((progress - k_highlightStartT) / (1.0f - k_highlightStartT), 0.0f, 1.0f);
        Show(*approached, glm::mix(k_clearColour, k_white, show),
             glm::mix(1.0f, k_highlightedScale, EasingCurves::GetValue(EasingType::BACK_EASE_OUT, show)));
    }
}

} // namespace game
