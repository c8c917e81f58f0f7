/*
 * Checks a list of items as a whole before touching the inventory, then applies it item by item.
 * TryWithdraw builds on TryRemoveItems and wraps the outcome in a pooled receipt; Deposit goes the
 * other way. Both save only when asked to, and after the whole list is applied. The inventory is
 * found in OnCompleteInitialisation; until then withdrawals fail and deposits do nothing.
 */
#include "framework/data/PlayerInventoryTransactionService.h"

#include "engine/core/Log.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/InventoryService.h"

#include <array>

namespace game {
namespace {

constexpr std::size_t k_typeCount = static_cast<std::size_t>(InventoryItemType::TOTAL);

// Excludes both end markers, so a type that passes is also a valid index below k_typeCount.
bool IsRealType(InventoryItemType in_type) { return in_type > InventoryItemType::NONE && in_type < InventoryItemType::TOTAL; }

bool HasNegativeAmount(std::span<const InventoryItem> in_items) {
    for (const InventoryItem& item : in_items) {
        if (item.GetAmount() < 0) return true;
    }
    return false;
}

} // namespace

PlayerInventoryTransactionService::PlayerInventoryTransactionService() : m_receiptPool("InventoryReceiptPool", 10, true) {}

void PlayerInventoryTransactionService::OnCompleteInitialisation() {
    m_inventory = GlobalDirector::Service<PlayerInventory>();
    if (m_inventory == nullptr) {
        engine::Log::Warning("PlayerInventoryTransactionService::OnCompleteInitialisation",
                             "no PlayerInventory among the global services; the service stays not ready");
    }
}

bool PlayerInventoryTransactionService::IsServiceReady() { return m_inventory != nullptr && m_inventory->IsServiceReady(); }

bool PlayerInventoryTransactionService::TryRemoveItems(std::span<const InventoryItem> in_items) {
    if (m_inventory == nullptr) return false;
    // Checked before the sums, because a negative amount would hide part of another: 5 and -3 of
    // one type would ask for only 2.
    if (HasNegativeAmount(in_items)) {
        engine::Log::Warning("PlayerInventoryTransactionService::TryRemoveItems", "refused a negative amount; nothing removed");
        return false;
    }
    // Per type first: two items of one type must together fit what is held.
    std::array<int64_t, k_typeCount> asked{};
    // With 10 held, two items of 6 would each pass alone, but their sum of 12 is refused.
    for (const InventoryItem& item : in_items) {
        if (!IsRealType(item.GetItemType())) {
            // An item without a real type is harmless at zero; with an amount it refuses the whole
            // list.
            if (item.GetAmount() == 0) continue;
            return false;
        }
        asked[static_cast<std::size_t>(item.GetItemType())] += item.GetAmount();
    }
    for (std::size_t type = 0; type < k_typeCount; ++type) {
        if (asked[type] > m_inventory->GetAmount(static_cast<InventoryItemType>(type))) return false;
    }
    // Removal starts only once every type has passed, so a refusal leaves the inventory as it was.
    for (const InventoryItem& item : in_items) {
        if (IsRealType(item.GetItemType())) m_inventory->RemoveItem(item.GetItemType(), item.GetAmount());
    }
    return true;
}

PoolHandle<InventoryReceipt> PlayerInventoryTransactionService::TryWithdraw(std::span<const InventoryItem> in_items,
                                                                           ChangeAction in_action) {
    const bool removed = TryRemoveItems(in_items);
    PoolHandle<InventoryReceipt> receipt = m_receiptPool.GetItem();
    // INSUFFICIENT_FUNDS stands for every refusal, including a negative amount or a missing
    // inventory.
    if (receipt) receipt->Init(removed ? InventoryReceipt::Status::SUCCESS : InventoryReceipt::Status::INSUFFICIENT_FUNDS, in_items);
    if (removed && in_action == ChangeAction::SAVE) m_inventory->Save();
    return receipt;
}

void PlayerInventoryTransactionService::Deposit(std::span<const InventoryItem> in_items, ChangeAction in_action) {
    if (m_inventory == nullptr) return;
    if (HasNegativeAmount(in_items)) {
        engine::Log::Warning("PlayerInventoryTransactionService::Deposit", "refused a negative amount; nothing added");
        return;
    }
    for (const InventoryItem& item : in_items) {
        if (IsRealType(item.GetItemType())) m_inventory->AddItem(item.GetItemType(), item.GetAmount());
    }
    if (in_action == ChangeAction::SAVE) m_inventory->Save();
}

} // namespace game
