#pragma once
// A hub screen that can be held busy for a moment: "BUSY" puts it in its busy state, and it is
// ready again on its 151st busy frame, whatever the frame rate. Its UI is the scene's UIHub
// (container: the child "UI", hidden when dismissed). No lobby scene registers or creates it;
// a scene that wants it makes one. Held by its flow service; main thread only.

#include "flow/FlowState.h"
#include "flow/UIBase.h"

#include "engine/core/Ref.h"

namespace game {

class UIHub final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UIHub>& out_fields);

protected:
    void StartInitializationState() override;
    void StartDismissedState() override { ShowContainer(false); }
};

class FSHub final : public FlowState {
public:
    static constexpr const char* k_name = "Hub";
    static constexpr int k_busyFrames = 150;

    // Takes the scene's UIHub (logged when there is none) and starts its life cycle.
    FSHub();

    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    // "BUSY": EXECUTED, the state goes busy; anything else NO_ACTION.
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

    int GetBusyTimer() const { return m_busyTimer; }

protected:
    void StartBusyState() override;
    void UpdateBusyState() override;

private:
    engine::Ref<UIHub> m_hubUI;
    int m_busyTimer = 0;  // frames
};

} // namespace game
