/*
 * Shows progress by moving the anchors of a fill object that is looked up by name once, at
 * construction. Later calls fetch the fill and check it for null, so a bar without one still
 * records its progress and tint but draws nothing.
 */
#include "framework/tween/ProgressBarUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SceneObjectUtils.h"

#include <algorithm>

namespace game {

ProgressBarUI::ProgressBarUI(const engine::SceneObject& in_container, FillStyle in_fillStyle)
    : m_fillStyle(in_fillStyle), m_fillObject(SceneObjectUtils::FindChildByName(in_container, k_fill)) {
    if (!m_fillObject) {
        engine::Log::Warning("ProgressBarUI::ProgressBarUI", "'{}' has no \"{}\"; the bar shows nothing",
                             in_container.GetName(), k_fill);
    }
}

engine::RectTransform* ProgressBarUI::GetFillRect() const {
    engine::SceneObject* fill = m_fillObject.Get();
    // Null also when the fill has a plain Transform, which has no anchors to set.
    return fill != nullptr ? dynamic_cast<engine::RectTransform*>(&fill->GetTransform()) : nullptr;
}

void ProgressBarUI::SetProgress(float in_progress) {
    m_progress = std::clamp(in_progress, 0.0f, 1.0f);
    engine::RectTransform* rect = GetFillRect();
    if (rect == nullptr) return;
    // A progress of 0.25 puts the right anchor a quarter of the way across the parent; the lower
    // anchors are left as they are.
    if (m_fillStyle == FillStyle::HORIZONTAL) rect->SetAnchorMax({m_progress, 1.0f});
    if (m_fillStyle == FillStyle::VERTICAL) rect->SetAnchorMax({1.0f, m_progress});
    rect->SetAnchoredPosition(glm::vec2(0.0f));
}

void ProgressBarUI::SetVisible(bool in_visible) {
    engine::SceneObject* fill = m_fillObject.Get();
    // Switches the object two levels above the fill, so the hierarchy must keep exactly one object
    // between the bar and its fill.
    engine::Transform* parent = fill != nullptr ? fill->GetTransform().GetParent() : nullptr;
    engine::Transform* bar = parent != nullptr ? parent->GetParent() : nullptr;
    if (bar != nullptr) bar->GetObject().SetActive(in_visible);
}

void ProgressBarUI::SetTint(const glm::vec4& in_colour) {
    m_tintColour = in_colour;
    engine::SceneObject* fill = m_fillObject.Get();
    if (engine::Image* image = fill != nullptr ? fill->GetComponentInChildren<engine::Image>(true) : nullptr) {
        image->SetColor(m_tintColour);
    }
}

} // namespace game
