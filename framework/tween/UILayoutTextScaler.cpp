/*
 * Copies the label's text area into the layout element's minimum size on each frame, through
 * references fetched once at creation.
 */
#include "framework/tween/UILayoutTextScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/data/TextLocalisationMono.h"

namespace game {

void UILayoutTextScaler::OnCreate() {
    m_label = GetObject().GetComponent<TextLocalisationMono>();
    m_layoutElement = GetObject().GetComponent<engine::LayoutElement>();
}

void UILayoutTextScaler::OnFrame() {
    TextLocalisationMono* label = m_label.Get();
    engine::LayoutElement* layoutElement = m_layoutElement.Get();
    // With either component missing, the minimum size keeps its last value.
    if (label == nullptr || layoutElement == nullptr) return;
    layoutElement->m_minSize = label->GetTextAreaSize();
}

} // namespace game
