/*
 * Looks up the scroll view once, at construction, and keeps weak references to it and its content.
 * Without them the other methods do nothing, so the owner need not check first.
 */
#include "framework/tween/ScrollViewUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

ScrollViewUI::ScrollViewUI(const engine::SceneObject& in_container)
    : m_scrollRect(in_container.GetComponentInChildren<engine::ScrollRect>(true)) {
    if (engine::ScrollRect* scrollRect = m_scrollRect.Get()) {
        m_contentTransform = scrollRect->m_content;
    } else {
        engine::Log::Warning("ScrollViewUI::ScrollViewUI", "'{}' holds no scroll view; nothing can be added",
                             in_container.GetName());
    }
}

void ScrollViewUI::AddElement(engine::SceneObject& in_element) {
    engine::SceneObject* content = m_contentTransform.Get();
    if (content == nullptr) return;
    in_element.GetTransform().SetParent(&content->GetTransform());
    // Set after the parenting, so the scale of one is relative to the content.
    in_element.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void ScrollViewUI::SetNormalisedScrollPosition(glm::vec2 in_value) {
    // The clamp works per component: (1.5, -0.2) becomes (1, 0).
    if (engine::ScrollRect* scrollRect = m_scrollRect.Get()) scrollRect->SetNormalizedPosition(glm::clamp(in_value, 0.0f, 1.0f));
}

} // namespace game
