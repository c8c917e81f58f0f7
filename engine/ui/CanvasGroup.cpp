/*
 * Folds the enabled groups on an object and its ancestors into one effect, walking from the object
 * towards the root, and registers the group's fields for serialisation.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"

namespace engine {

void CanvasGroup::DescribeFields(FieldList<CanvasGroup>& out_fields) {
    out_fields.Add("m_alpha", &CanvasGroup::m_alpha)
        .Add("m_interactable", &CanvasGroup::m_interactable)
        .Add("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Add("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Of(const SceneObject& in_object) {
    Effect effect;
    for (const SceneObject* object = &in_object; object != nullptr; object = object->GetParent()) {
        bool stop = false;
        for (const std::unique_ptr<Component>& component : object->GetComponents()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || !group->IsActiveAndEnabled()) continue;
            // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a single false on the walk turns a
            // flag off for good.
            effect.m_alpha *= group->m_alpha;
            effect.m_interactable = effect.m_interactable && group->m_interactable;
            effect.m_blocksRaycasts = effect.m_blocksRaycasts && group->m_blocksRaycasts;
            stop = stop || group->m_ignoreParentGroups;
        }
        // Tested after the object's whole component list, so every enabled group beside the
        // ignoring one still counts.
        if (stop) break;
    }
    return effect;
}

} // namespace engine
