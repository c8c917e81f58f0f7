#include "flow/UIAnimations.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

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
    group->m_blocksRaycasts = in_value > 0.0f;
}

void UIAnimationPosition::SetValue(const glm::vec2& in_value) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetObject().GetTransform())) rect->SetAnchoredPosition(in_value);
}

void UIAnimationRotation::SetValue(const float& in_value) {
    engine::Transform& transform = GetObject().GetTransform();
    const glm::vec3 angles = transform.GetEulerAngles();
    transform.SetEulerAngles({angles.x, angles.y, in_value});
}

void UIAnimationScale::SetValue(const float& in_value) { GetObject().GetTransform().SetLocalScale({in_value, in_value, 1.0f}); }

} // namespace game
