/*
 * Turns a press on a lockable item either into a pass for the button's later actions or into a new
 * state on the flow stack. The static Execute asks LockBank about the lock name and, for a closed
 * lock, has RespondToLock build the state to show. The pressed state and that response are tied
 * together by one FlowTransaction, whose approval runs a command made from the pressed state and
 * its interaction controller. The component only holds one button's settings and passes them on;
 * the static logic keeps nothing between presses.
 */
#include "progress/locks/FALockedButtonController.h"

#include "progress/banks/LockBank.h"
#include "progress/locks/FSPurchaseDialog.h"
#include "progress/locks/IUIGraphicProvider.h"
#include "progress/locks/RewardedVideoResponder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/UIInteractionController.h"
#include "flow/actions/FAAddInteractionController.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/LocalisationService.h"

namespace game {
namespace {

// An alert with the localised text, grown out of where the main camera sees the item.
std::shared_ptr<FlowState> MakeAlert(const char* in_textKey, const engine::Transform* in_uiTransform) {
    // Without the localisation service the key itself is shown, so the alert still has a text.
    LocalisationService* texts = GlobalDirector::Service<LocalisationService>();
    std::string message = texts != nullptr ? texts->GetLocalisedText(in_textKey) : std::string(in_textKey);
    // Stays at (0, 0) when there is no main camera or no transform; the alert then grows from that
    // point instead of from the item.
    glm::vec3 screen(0.0f);
    if (engine::Camera* camera = engine::Camera::GetMain(); camera != nullptr && in_uiTransform != nullptr) {
        screen = camera->WorldToScreenPoint(in_uiTransform->GetPosition());
    }
    return std::make_shared<FSShriekAlertBox>(std::move(message), screen.x, screen.y);
}

} // namespace

// For example, a COST lock gets an FSPurchaseDialog carrying the transaction. A successful
// purchase approves it, while closing the dialog with the transaction still PENDING denies it, and
// no command is registered here for that outcome.
FlowActionResult FALockedButtonControllerStatic::Execute(FlowState& in_state, const std::string& in_lockName,
                                                         const std::string& in_itemCategory, IUIGraphicProvider* in_graphicProvider,
                                                         UIInteractionController* in_interactionController,
                                                         const engine::Transform* in_uiTransform) {
    LockBank& locks = LockBank::GetInstance();
    if (!locks.IsLocked(in_lockName)) {
        locks.SetNewUnlock(in_lockName, false, true);
        return FlowActionResult::EXECUTED;
    }
    FlowService* service = in_state.GetFlowService();
    // Without a service nothing can be pushed, yet the answer is still exclusive, so a locked item
    // is not treated as open.
    if (service == nullptr) {
        engine::Log::Warning("FALockedButtonControllerStatic::Execute", "state '{}' has no flow service; the press on '{}' is dropped",
                             in_state.GetName(), in_lockName);
        return FlowActionResult::EXECUTED_EXCLUSIVE;
    }
    // A video lock with no video to show: a friendly word instead, and nothing to replay later.
    const bool videoMissing = locks.GetLockType(in_lockName) == LockBank::LockType::REWARDVIDEO && !RewardedVideoResponder::IsVideoReady();
    std::shared_ptr<FlowState> response = RespondToLock(in_lockName, in_itemCategory, in_uiTransform, in_graphicProvider);
    // A lock unknown to the bank also ends exclusively, with nothing pushed and no transaction
    // created.
    if (response == nullptr) return FlowActionResult::EXECUTED_EXCLUSIVE;
    if (in_interactionController != nullptr && !videoMissing) {
        auto transaction = std::make_shared<FlowTransaction>();
        // The command gets a weak reference to the pressed state, so a transaction added to that
        // state does not own it in return.
        transaction->AddStateCommand(FlowTransaction::State::APPROVED, std::make_unique<FAAddInteractionControllerCommand>(
                                                                               in_state.weak_from_this(), *in_interactionController));
        // Must precede the move below, which empties the local pointer; both states have to share
        // this one transaction.
        response->SetInvocationTransaction(transaction);
        in_state.AddTransaction(std::move(transaction));
    }
    // Pushed last, so the response already has its transaction when the service receives it.
    service->PushState(std::move(response));
    return FlowActionResult::EXECUTED_EXCLUSIVE;
}

// Builds the state without pushing it; Execute does that after attaching the transaction.
std::shared_ptr<FlowState> FALockedButtonControllerStatic::RespondToLock(const std::string& in_lockName, const std::string& in_itemCategory,
                                                                         const engine::Transform* in_uiTransform,
                                                                         IUIGraphicProvider* in_graphicProvider) {
    switch (LockBank::GetInstance().GetLockType(in_lockName)) {
    case LockBank::LockType::GENERIC: return MakeAlert(k_eventLockText, in_uiTransform);
    case LockBank::LockType::COST: return std::make_shared<FSPurchaseDialog>(in_lockName, in_graphicProvider);
    case LockBank::LockType::REWARDVIDEO:
        if (!RewardedVideoResponder::IsVideoReady()) return MakeAlert(k_videoNotReadyText, in_uiTransform);
        return engine::World::FindCurrent<RewardedVideoResponder>()->m_makeState(in_lockName, in_itemCategory);
    default:
        engine::Log::Warning("FALockedButtonControllerStatic::RespondToLock", "lock '{}' is not in the lock bank; nothing to open",
                             in_lockName);
        return nullptr;
    }
}

// The graphic provider is not among the serialised fields; OnCreate looks it up.
void FALockedButtonController::DescribeFields(engine::FieldList<FALockedButtonController>& out_fields) {
    out_fields.Add("m_lockName", &FALockedButtonController::m_lockName)
        .Add("m_itemCategory", &FALockedButtonController::m_itemCategory)
        .Add("m_interactionController", &FALockedButtonController::m_interactionController);
}

void FALockedButtonController::OnCreate() {
    // A provider assigned before creation is kept; otherwise one is sought on the button's own
    // object.
    if (m_graphicProvider.Get() == nullptr) m_graphicProvider = GetObject().GetComponent<IUIGraphicProvider>();
}

FlowActionResult FALockedButtonController::Execute(FlowState& in_state) {
    return FALockedButtonControllerStatic::Execute(in_state, m_lockName, m_itemCategory, m_graphicProvider.Get(),
                                                   m_interactionController.Get(), &GetObject().GetTransform());
}

} // namespace game
