/*
 * Maps step records to their JSON keys and records a scene object as a name path that
 * TransformStep can later resolve. The key strings must match the packaged files, so renaming a
 * member is harmless but renaming a key is not.
 */
#include "framework/tween/SequenceStepData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Fields.h"

#include <fmt/format.h>

namespace game {

// The destructor is pure virtual, yet derived destructors still call it, so it needs this
// definition.
SequenceStepData::~SequenceStepData() = default;

void SequenceStepData::DescribeFields(engine::FieldList<SequenceStepData>& out_fields) {
    out_fields.Add("Type", &SequenceStepData::m_type).Add("StartMode", &SequenceStepData::m_startMode);
}

void TransformStepData::DescribeFields(engine::FieldList<TransformStepData>& out_fields) {
    // Brings in the base mapping, so Type and StartMode are read from the same JSON object as the
    // fields below.
    out_fields.Inherit<SequenceStepData>()
        .Add("NamePath", &TransformStepData::m_namePath)
        .Add("SiblingIndex", &TransformStepData::m_siblingIndex)
        .Add("TransformTarget", &TransformStepData::m_transformTarget)
        .Add("TimeChannel", &TransformStepData::m_timeChannel)
        .Add("HasStartValue", &TransformStepData::m_hasStartValue)
        .Add("StartAsOffset", &TransformStepData::m_startAsOffset)
        .Add("EndAsOffset", &TransformStepData::m_endAsOffset)
        .Add("StartVectorValue", &TransformStepData::m_startVectorValue)
        .Add("EndVectorValue", &TransformStepData::m_endVectorValue)
        .Add("StartQuatValue", &TransformStepData::m_startQuatValue)
        .Add("EndQuatValue", &TransformStepData::m_endQuatValue)
        .Add("EasingType", &TransformStepData::m_easingType)
        .Add("EasingOption", &TransformStepData::m_easingOption)
        .Add("Duration", &TransformStepData::m_duration)
        .Add("IterationsCount", &TransformStepData::m_iterationsCount);
}

// Builds the path from the target upwards. For Hand under Arm under Root it goes from "Hand" to
// "Arm/Hand" to "Root/Arm/Hand". A root that has no parent and is its own target gives just its
// name.
void TransformStepData::SetTransform(const engine::Transform* in_transform, const engine::Transform* in_root) {
    if (in_transform == nullptr || in_root == nullptr) return;
    m_siblingIndex = static_cast<int>(in_transform->GetSiblingIndex());
    m_namePath = in_transform->GetObject().GetName();
    // Stops once the root is prefixed, or at the top when the root is not an ancestor.
    for (const engine::Transform* ancestor = in_transform->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        m_namePath = fmt::format("{0}/{1}", ancestor->GetObject().GetName(), m_namePath);
        if (ancestor == in_root) break;
    }
}

} // namespace game
