#pragma once
// A thin wrapper over a container's scroll view: adds elements to its content and sets its
// normalised position. Held by value by the UI that owns the view. Main thread only.

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine { class SceneObject; class ScrollRect; }

namespace game {

class ScrollViewUI {
public:
    explicit ScrollViewUI(const engine::SceneObject& in_container);

    // Parents the element under the content at scale one.
    void AddElement(engine::SceneObject& in_element);
    // Both components clamped to [0, 1].
    void SetNormalisedScrollPosition(glm::vec2 in_value);

private:
    engine::Ref<engine::ScrollRect> m_scrollRect;
    engine::Ref<engine::SceneObject> m_contentTransform;
};

} // namespace game
