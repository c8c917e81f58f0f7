#pragma once
// The Selfie state's UI: the whole scene canvas's selfie layer, with the validate button that
// leads on to the customer's next activity. Main thread.

#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/UIBase.h"

namespace game {

class UIValidateButton;

class UISelfie final : public UIBase {
public:
    static constexpr const char* k_name = "UISelfie";
    static constexpr const char* k_openEvent = "RV_Decoration_Category_Open";

    static void DescribeFields(engine::FieldList<UISelfie>& out_fields);

    // False until the button exists and has woken up.
    bool SetValidationProgress(float in_progress);

protected:
    void OnFirstFrame() override;
    void StartPresentingState() override;
    void StartInitializationState() override { m_UIContainer = &GetObject(); }
    void StartDismissedState() override;

private:
    engine::Ref<UIValidateButton> m_validateButton;
};

} // namespace game
