/*
 * Links the selfie state to its canvas layer: it finds the validate button on the first frame,
 * passes progress on to it, logs the opening and hides the layer on dismissal. Progress sent
 * before the first frame is answered with false, so the caller has to try again.
 */
#include "camera/scene/UISelfie.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/UIValidateButton.h"

namespace game {

void UISelfie::DescribeFields(engine::FieldList<UISelfie>& out_fields) {
    out_fields.Add("m_UIContainer", &UISelfie::m_UIContainer).Add("m_activeAfterInitialization", &UISelfie::m_activeAfterInitialization);
}

void UISelfie::OnFirstFrame() {
    UIBase::OnFirstFrame();
    m_validateButton = GetObject().GetComponentInChildren<UIValidateButton>(true);
}

bool UISelfie::SetValidationProgress(float in_progress) {
    UIValidateButton* button = m_validateButton.Get();
    return button != nullptr && button->SetValidationProgress(in_progress);
}

void UISelfie::StartPresentingState() {
    UIBase::StartPresentingState();
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_logEventPair) hooks->m_logEventPair(k_openEvent, "Automatically", "Selfie_Filters");
}

void UISelfie::StartDismissedState() {
    // The container is this UI's own object once StartInitializationState has run, so this
    // switches the whole layer off.
    if (engine::SceneObject* container = m_UIContainer.Get()) container->SetActive(false);
}

} // namespace game
