#pragma once
// What both screens of the nails scene share: the validate button, shown over the hand and the
// nail alike. Its container is the child "UI". It follows the screen shown: each screen links
// it to itself when it presents, so that the button's press goes to that screen. A scene
// component; main thread only.

#include "progress/activity/UIActivity.h"

namespace game {

class FlowState;

class UINailSalon final : public UIActivity {
public:
    static constexpr const char* k_containerName = "UI";

    static void DescribeFields(engine::FieldList<UINailSalon>& out_fields);

    // The scene's UINailSalon, initialised on the first call, linked to in_state and shown;
    // null (logged once per scene) when the scene has none.
    static UINailSalon* ShowFor(FlowState& in_state);

protected:
    void StartInitializationState() override;
    void StartDismissedState() override;
    void UpdateDismissedState() override;
    void UpdatePresentedState() override;

private:
    bool m_shown = false;
};

} // namespace game
