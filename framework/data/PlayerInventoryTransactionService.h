#pragma once
// Withdraws and deposits lists of items from the player inventory, all or nothing, and hands
// out pooled receipts. Finds the PlayerInventory among the global services. Registered by
// whichever director needs it; lives as long as that director. Main thread only.

#include "framework/core/Pool.h"
#include "framework/core/Service.h"
#include "framework/data/InventoryReceipt.h"

#include <span>

namespace game {

class PlayerInventory;

class PlayerInventoryTransactionService final : public Service {
public:
    enum class ChangeAction { NONE = 0, SAVE = 1 };

    PlayerInventoryTransactionService();

    // False, with nothing removed, when any amount is negative or the amounts asked of one type
    // add up to more than is held; otherwise every item is removed in order.
    bool TryRemoveItems(std::span<const InventoryItem> in_items);
    // TryRemoveItems, answered with a receipt (SUCCESS or INSUFFICIENT_FUNDS) that lists the
    // items; saves after a success with SAVE. None only when the pool is exhausted.
    PoolHandle<InventoryReceipt> TryWithdraw(std::span<const InventoryItem> in_items, ChangeAction in_action);
    // Adds every item in order (within the limit); saves afterwards with SAVE. A list with a
    // negative amount is refused whole (logged).
    void Deposit(std::span<const InventoryItem> in_items, ChangeAction in_action);
    bool IsServiceReady() override;

protected:
    void OnCompleteInitialisation() override;

private:
    PlayerInventory* m_inventory = nullptr;  // a global service, which outlives this one
    Pool<InventoryReceipt> m_receiptPool;
};

} // namespace game

ENGINE_ENUM_NAMES(game::PlayerInventoryTransactionService::ChangeAction, NONE, SAVE);
