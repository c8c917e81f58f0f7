#pragma once
// The two states of the flow's test scene: the base screen (its UI is in the scene) and the
// modal it opens (made from a template, destroyed when it closes).

#include "flow/FlowState.h"

namespace game {

class FSFlowTestModal final : public FlowState {
public:
    static constexpr const char* k_templatePath = "Prefabs/UI/UIFlowTestModal";
    FSFlowTestModal() : FlowState("FSFlowTestModal", UIAcquisitionMethod::INSTANTIATE) {}

    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    bool RequireCurtainClosedForPresent() override { return true; }
    bool RequireCurtainClosedForDismiss() override { return true; }
    // "CloseButton" pops the modal.
    FlowActionResult HandleCustomInteraction(UIInteractionController& in_controller) override;

protected:
    std::string GetUITemplatePath() const override { return k_templatePath; }
};

class FSFlowTestBase final : public FlowState {
public:
    // The name of the base screen's UI object in the scene.
    static constexpr const char* k_uiName = "UIFlowTestBase";
    FSFlowTestBase() : FlowState("FSFlowTestBase", UIAcquisitionMethod::IN_SCENE) {}

    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    // "OpenButton" pushes the modal.
    FlowActionResult HandleCustomInteraction(UIInteractionController& in_controller) override;

protected:
    bool AcquireUIFromScene() override;

private:
    std::shared_ptr<FSFlowTestModal> m_modal = std::make_shared<FSFlowTestModal>();
};

} // namespace game
