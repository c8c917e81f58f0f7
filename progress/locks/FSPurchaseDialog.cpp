#include "progress/locks/FSPurchaseDialog.h"

#include "progress/coins/CurrencyService.h"
#include "progress/locks/IUIGraphicProvider.h"
#include "progress/locks/UIPurchaseDialog.h"

#include "engine/core/Log.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/InventoryService.h"

namespace game {

FSPurchaseDialog::FSPurchaseDialog(std::string in_lockName, IUIGraphicProvider* in_graphicProvider)
    : FlowState(k_name, UIAcquisitionMethod::INSTANTIATE), m_lockName(std::move(in_lockName)), m_graphicProvider(in_graphicProvider) {}

bool FSPurchaseDialog::InstantiateUI() {
    if (!FlowState::InstantiateUI()) return false;
    if (auto* dialog = dynamic_cast<UIPurchaseDialog*>(GetUI())) dialog->SetItem(m_lockName, m_graphicProvider.Get());
    return true;
}

FlowActionResult FSPurchaseDialog::HandleGenericMessage(const std::string& in_message) {
    if (in_message != k_confirmCommand) return FlowActionResult::NO_ACTION;
    LocalDirector* director = LocalDirector::GetInstance();
    CurrencyService* coins = director != nullptr ? director->GetService<CurrencyService>() : nullptr;
    if (coins == nullptr) {
        engine::Log::Error("FSPurchaseDialog::HandleGenericMessage", "this scene has no CurrencyService; '{}' stays locked", m_lockName);
        return FlowActionResult::NOT_EXECUTED;
    }
    const CurrencyService::PurchaseResult result = coins->TryPurchaseLock(m_lockName);
    if (result != CurrencyService::PurchaseResult::SUCCESS && result != CurrencyService::PurchaseResult::ALREADY_UNLOCKED) {
        return FlowActionResult::NOT_EXECUTED;
    }
    // The lock was saved open; the coins it cost are saved at once too, so that a crash now can
    // neither give the coins back nor keep the item without paying.
    if (result == CurrencyService::PurchaseResult::SUCCESS) {
        PlayerInventory* inventory = GlobalDirector::Service<PlayerInventory>();
        if (inventory == nullptr || !inventory->Save()) {
            engine::Log::Error("FSPurchaseDialog::HandleGenericMessage", "the coins paid for '{}' could not be saved yet; saved at the next pause",
                               m_lockName);
        }
    }
    if (FlowTransaction* transaction = GetInvocationTransaction()) transaction->Approve();
    // Bought: the dialog closes, so that the opener becomes active again and replays the press.
    // (A purchase that failed leaves it open.)
    if (FlowService* service = GetFlowService(); service != nullptr && service->GetActiveStackState() == this && service->IsReadyForStatePop()) {
        service->PopState();
    }
    return FlowActionResult::EXECUTED;
}

void FSPurchaseDialog::StartDismissingState() {
    FlowTransaction* transaction = GetInvocationTransaction();
    if (transaction != nullptr && transaction->GetState() == FlowTransaction::State::PENDING) transaction->Deny();
}

} // namespace game
