#pragma once
// Controls a UI subtree as a whole: its alpha multiplies into every graphic below, and it can
// make the selectables below non-interactable or let pointer hits pass through. Groups nest
// (their effects combine) unless a group ignores its parents' groups. A scene component.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;

    static void DescribeFields(FieldList<CanvasGroup>& out_fields);

    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float in_alpha) { m_alpha = in_alpha; }

    // The combined effect of the groups on an object and above it.
    struct Effect {
        float m_alpha = 1.0f;
        bool m_interactable = true;
        bool m_blocksRaycasts = true;
    };
    static Effect Of(const SceneObject& in_object);
};

} // namespace engine
