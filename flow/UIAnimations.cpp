/*
 * Writes animated values onto UI objects: alpha, anchored position, z rotation and uniform scale.
 * The classes supply end values and a tween to their shared base, and SetValue puts one value on
 * the object. The fade needs Initialize to have found its canvas group before SetValue has any
 * effect; the other three reach the transform afresh on each call.
 */
#include "flow/UIAnimations.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIAnimationFade::DescribeFields(engine::FieldList<UIAnimationFade>& out_fields) {
    out_fields.template Inherit<UIAnimationBase<float>>();
}

void UIAnimationFade::Initialize() {
    m_canvasGroup = GetComponent<engine::CanvasGroup>();
    if (m_canvasGroup.Get() == nullptr) {
        engine::Log::Warning("UIAnimationFade::Initialize", "'{}' has no canvas group; the fade does nothing", GetObject().GetName());
    }
}

void UIAnimationFade::SetValue(const float& in_value) {
    engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group == nullptr) return;
    group->SetAlpha(in_value);
    // Input is blocked at any alpha above zero: 0.01 still catches it, exactly 0 lets it through.
    group->m_blocksRaycasts = in_value > 0.0f;
}

void UIAnimationPosition::DescribeFields(engine::FieldList<UIAnimationPosition>& out_fields) {
    out_fields.template Inherit<UIAnimationBase<glm::vec2>>()
        .Add("m_hiddenPosition", &UIAnimationPosition::m_hiddenPosition)
        .Add("m_shownPosition", &UIAnimationPosition::m_shownPosition);
}

void UIAnimationPosition::SetValue(const glm::vec2& in_value) {
    // On an object whose transform is not a RectTransform the cast gives null and the value is
    // dropped without a warning.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetObject().GetTransform())) rect->SetAnchoredPosition(in_value);
}

void UIAnimationRotation::DescribeFields(engine::FieldList<UIAnimationRotation>& out_fields) {
    out_fields.template Inherit<UIAnimationBase<float>>()
        .Add("m_hiddenRotation", &UIAnimationRotation::m_hiddenRotation)
        .Add("m_shownRotation", &UIAnimationRotation::m_shownRotation);
}

void UIAnimationRotation::SetValue(const float& in_value) {
    engine::Transform& transform = GetObject().GetTransform();
    // The angles are read back on each call so that x and y set elsewhere survive; only z is
    // replaced.
    const glm::vec3 angles = transform.GetEulerAngles();
    transform.SetEulerAngles({angles.x, angles.y, in_value});
}

void UIAnimationScale::DescribeFields(engine::FieldList<UIAnimationScale>& out_fields) {
    out_fields.template Inherit<UIAnimationBase<float>>()
        .Add("scaleFrom", &UIAnimationScale::scaleFrom)
        .Add("scaleTo", &UIAnimationScale::scaleTo);
}

void UIAnimationScale::SetValue(const float& in_value) { GetObject().GetTransform().SetLocalScale({in_value, in_value, 1.0f}); }

} // namespace game
