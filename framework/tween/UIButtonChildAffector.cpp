/*
 * Mirrors a button's interactable flag into the alpha of the canvas group beside it, writing only
 * when the flag has changed. Both components are looked up once at creation, the first frame
 * primes the remembered flag, and later frames compare against it.
 */
#include "framework/tween/UIButtonChildAffector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace game {

void UIButtonChildAffector::OnCreate() {
    m_button = GetObject().GetComponent<engine::Button>();
    m_canvasGroup = GetObject().GetComponent<engine::CanvasGroup>();
}

void UIButtonChildAffector::OnFirstFrame() {
    if (m_button == nullptr || m_canvasGroup == nullptr) {
        engine::Log::Warning("UIButtonChildAffector::OnFirstFrame", "'{}' lacks a button or a canvas group; children not dimmed",
                             GetObject().GetName());
        return;
    }
    // The opposite of the flag, so that the first frame applies it.
    m_interactibility = !m_button->IsInteractableSelf();
}

void UIButtonChildAffector::OnFrame() {
    engine::Button* button = m_button.Get();
    engine::CanvasGroup* canvasGroup = m_canvasGroup.Get();
    // Either component may be absent or gone by now; the remembered flag then stays as it was.
    if (button == nullptr || canvasGroup == nullptr) return;
    const bool interactable = button->IsInteractableSelf();
    if (interactable == m_interactibility) return;
    // The disabled alpha is read at the moment of the switch: a disabled colour with alpha 0.5
    // puts the group at 0.5.
    canvasGroup->SetAlpha(interactable ? 1.0f : button->m_disabledColor.a);
    m_interactibility = interactable;
}

} // namespace game
