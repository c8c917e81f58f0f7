/*
 * Turns presses of two named buttons into a push and a pop of the modal, and binds the base state
 * to a UI already in the scene. Both handlers answer alike: NO_ACTION for another button or
 * without a flow service, NOT_EXECUTED while the flow isn't ready for the change, EXECUTED once it
 * has been asked for.
 */
#include "flow/testscene/FlowTestStates.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/UIBase.h"
#include "flow/UIInteractionController.h"

namespace game {

FlowActionResult FSFlowTestModal::HandleCustomInteraction(UIInteractionController& in_controller) {
    FlowService* service = GetFlowService();
    if (in_controller.GetObject().GetName() != "CloseButton" || service == nullptr) return FlowActionResult::NO_ACTION;
    if (!service->IsReadyForStatePop()) return FlowActionResult::NOT_EXECUTED;
    service->PopState();
    return FlowActionResult::EXECUTED;
}

FlowActionResult FSFlowTestBase::HandleCustomInteraction(UIInteractionController& in_controller) {
    FlowService* service = GetFlowService();
    if (in_controller.GetObject().GetName() != "OpenButton" || service == nullptr) return FlowActionResult::NO_ACTION;
    if (!service->IsReadyForStatePush(m_modal.get())) return FlowActionResult::NOT_EXECUTED;
    // The same modal instance is pushed at every opening; the base keeps its own reference, so it
    // outlasts the pop.
    service->PushState(m_modal);
    return FlowActionResult::EXECUTED;
}

bool FSFlowTestBase::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(k_uiName) : nullptr;
    UIBase* ui = object != nullptr ? object->GetComponent<UIBase>() : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSFlowTestBase::AcquireUIFromScene", "no UI named '{}' in the scene; the state has none", k_uiName);
        return false;
    }
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

} // namespace game
