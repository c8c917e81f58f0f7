/*
 * Shows and hides the guide by passing each request to the animations below the avatar object.
 * m_shown holds the wanted state, while the object's active flag may lag behind it: ShowUI(false)
 * only starts the animations, and OnFrame switches the object off once none is tweening.
 */
#include "progress/tutorial/UITutorialAvatar.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"

namespace game {

void UITutorialAvatar::DescribeFields(engine::FieldList<UITutorialAvatar>& out_fields) {
    out_fields.Add("m_avatar", &UITutorialAvatar::m_avatar).Add("m_messageAnchor", &UITutorialAvatar::m_messageAnchor);
}

// The animations are collected once, so one added below the avatar later is not driven. Without an
// avatar the list stays empty and IsTweening is false.
void UITutorialAvatar::OnCreate() {
    m_shown = false;
    m_animations.clear();
    if (engine::SceneObject* avatar = m_avatar.Get()) {
        std::vector<IMonoBasedUIAnimation*> found;
        avatar->GetComponentsInChildren(found, true);
        m_animations.assign(found.begin(), found.end());
    }
}

void UITutorialAvatar::ShowUI(bool in_show) {
    m_shown = in_show;
    if (m_shown) {
        // Switched on before the animations are started, since an earlier hide may have left the
        // object inactive. Hiding leaves it on here, or the hide animation would not be seen.
        if (engine::SceneObject* avatar = m_avatar.Get()) avatar->SetActive(true);
        GetObject().GetTransform().SetAsLastSibling();
    }
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : m_animations) {
        if (IMonoBasedUIAnimation* animation = entry.Get()) animation->ShowUI(m_shown);
    }
}

// Sets the active flag in both directions at once instead of leaving a hide to OnFrame; the
// sibling order is not touched.
void UITutorialAvatar::ShowUIInstant(bool in_show) {
    m_shown = in_show;
    if (engine::SceneObject* avatar = m_avatar.Get()) avatar->SetActive(in_show);
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : m_animations) {
        if (IMonoBasedUIAnimation* animation = entry.Get()) animation->ShowUIInstant(m_shown);
    }
}

bool UITutorialAvatar::IsTweening() const {
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : m_animations) {
        if (IMonoBasedUIAnimation* animation = entry.Get(); animation != nullptr && animation->IsTweening()) return true;
    }
    return false;
}

void UITutorialAvatar::OnFrame() {
    // A hidden avatar stays on only while its hide animation plays.
    engine::SceneObject* avatar = m_avatar.Get();
    // Testing m_shown keeps the avatar on when a new show interrupts a hide. An avatar the scene
    // placed active but never showed is switched off here as well.
    if (avatar != nullptr && avatar->IsActiveSelf() && !m_shown && !IsTweening()) avatar->SetActive(false);
}

// A world position; (0, 0) when no anchor is set.
glm::vec2 UITutorialAvatar::GetMessageAnchorPosition() const {
    engine::SceneObject* anchor = m_messageAnchor.Get();
    return anchor != nullptr ? glm::vec2(anchor->GetTransform().GetPosition()) : glm::vec2(0.0f);
}

} // namespace game
