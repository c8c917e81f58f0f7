/*
 * Forwards validation progress and pulses from an activity's screen to its validate button, and
 * does nothing when there is no button.
 */
#include "progress/activity/UIActivity.h"

#include "progress/activity/UIValidateButton.h"

#include "engine/serial/Fields.h"

namespace game {

void UIActivity::DescribeFields(engine::FieldList<UIActivity>& out_fields) {
    out_fields.Inherit<UIBase>();
    out_fields.Add("m_validateButton", &UIActivity::m_validateButton);
}

void UIActivity::StartInitializationState() {
    // A button already set in the serialised field wins; the search below runs only while the
    // reference is empty.
    if (m_validateButton.Get() == nullptr) m_validateButton = GetObject().GetComponentInChildren<UIValidateButton>(true);
}

bool UIActivity::SetValidationProgress(float in_progress) {
    UIValidateButton* button = m_validateButton.Get();
    return button != nullptr && button->SetValidationProgress(in_progress);
}

void UIActivity::PulseValidateButton() {
    if (UIValidateButton* button = m_validateButton.Get()) button->Pulse();
}

} // namespace game
