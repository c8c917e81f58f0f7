/*
 * Redraws a button's lock badge when the lock bank's generation differs from the one last seen.
 * The two names are applied on the first frame through SetLockName, which records the current
 * generation and draws at once. After that a frame costs one integer comparison, and
 * UIButtonStatus is asked to look up the lock again only on a difference.
 */
#include "progress/locks/UILockedButtonStatusController.h"

#include "progress/banks/LockBank.h"
#include "progress/locks/UIButtonStatus.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "flow/UIInteractionController.h"

namespace game {

void UILockedButtonStatusController::DescribeFields(engine::FieldList<UILockedButtonStatusController>& out_fields) {
    out_fields.Add("m_lockName", &UILockedButtonStatusController::m_lockName)
        .Add("m_categoryName", &UILockedButtonStatusController::m_categoryName);
}

void UILockedButtonStatusController::OnCreate() { m_interactionController = GetObject().GetComponent<UIInteractionController>(); }

void UILockedButtonStatusController::OnFirstFrame() { SetLockName(m_lockName, m_categoryName); }

void UILockedButtonStatusController::SetLockName(std::string in_lockName, std::string in_categoryName) {
    m_lockName = std::move(in_lockName);
    m_categoryName = std::move(in_categoryName);
    const LockBank& locks = LockBank::GetInstance();
    m_lockBankGeneration = locks.GetGeneration();
    RefreshBadge();
    if (const LockBank::LockInfo* info = locks.GetLockInfo(m_lockName)) m_isRewardVideo = info->lockType() == LockBank::LockType::REWARDVIDEO;
}

void UILockedButtonStatusController::OnFrame() {
    const UIInteractionController* controller = m_interactionController.Get();
    // Returning before the generation is stored keeps a change pending: if it moves from 4 to 6
    // while the UI is blocked, the first interactable frame still sees the difference and redraws.
    // Without a controller the badge is followed on each frame.
    if (controller != nullptr && !controller->IsGlobalInteractable()) return;
    const int generation = LockBank::GetInstance().GetGeneration();
    if (generation == m_lockBankGeneration) return;
    m_lockBankGeneration = generation;
    RefreshBadge();
}

void UILockedButtonStatusController::RefreshBadge() {
    if (auto* status = GetObject().GetComponent<UIButtonStatus>()) status->RefreshLockStatus(m_lockName);
}

} // namespace game
