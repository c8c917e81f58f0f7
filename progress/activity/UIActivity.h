#pragma once
// Base of the activity states' UIs: holds the validate button (the first one below it unless
// set) and hides its container once dismissed. Lives with its scene or template; main thread.

#include "flow/UIBase.h"

#include "engine/core/Ref.h"

namespace game {

class UIValidateButton;

class UIActivity : public UIBase {
public:
    engine::Ref<UIValidateButton> m_validateButton;  // serialised; or the first one below

    static void DescribeFields(engine::FieldList<UIActivity>& out_fields);

    // False without a validate button (or before it can show progress).
    bool SetValidationProgress(float in_progress);
    void PulseValidateButton();

protected:
    void StartInitializationState() override;
    void StartDismissedState() override { ShowContainer(false); }
};

} // namespace game
