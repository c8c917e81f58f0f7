/*
 * Puts two change policies over the same kind of storage. PlayerInventory trims each change to the
 * space or amount its storage reports, while DiffInventory passes amounts through raw and may go
 * below zero. Handing a diff to the player's MergeWith turns its signs into limited adds and
 * removes.
 */
#include "framework/data/InventoryService.h"

#include "engine/core/Log.h"
#include "framework/data/InventoryMetadata.h"

#include <algorithm>
#include <climits>

namespace game {

PlayerInventory::PlayerInventory() : m_inventory(true, std::string(k_fileName)) {
    // Limits first, because Reset takes the starting amount from them; the saved file comes last
    // so that it overrides that amount.
    InventoryMetadata::Load();
    m_inventory.Reset();  // again, now with the packaged starting amount
    m_inventory.Load();
}

int PlayerInventory::AddItem(InventoryItemType in_itemType, int in_amountToAdd) {
    if (in_amountToAdd < 0) {
        engine::Log::Warning("PlayerInventory::AddItem", "refused to add {} {}; nothing changes", in_amountToAdd,
                             engine::EnumToName(in_itemType));
        return 0;
    }
    return m_inventory.AddItem(in_itemType, std::min(in_amountToAdd, m_inventory.GetSpace(in_itemType)));
}

int PlayerInventory::RemoveItem(InventoryItemType in_itemType, int in_amountToRemove) {
    if (in_amountToRemove < 0) {
        engine::Log::Warning("PlayerInventory::RemoveItem", "refused to remove {} {}; nothing changes", in_amountToRemove,
                             engine::EnumToName(in_itemType));
        return 0;
    }
    // With 30 held, removing 50 takes 30. The inner max keeps a negative holding from turning the
    // removal into an addition.
    return m_inventory.RemoveItem(in_itemType, std::min(in_amountToRemove, std::max(m_inventory.GetAmount(in_itemType), 0)));
}

bool PlayerInventory::CanAfford(int in_cost, InventoryItemType in_type) const {
    // Subtracted in 64 bits, since a large negative cost would overflow an int.
    return static_cast<int64_t>(GetAmount(in_type)) - in_cost >= 0;
}

void PlayerInventory::MergeWith(InventoryService& in_otherInventory) {
    // Copied first: merging an inventory into itself must not walk a map it changes.
    const InventoryStorage::Amounts amounts = in_otherInventory.GetInventory().GetStorageEnumerator();
    for (const auto& [type, amount] : amounts) {
        if (amount > 0) {
            AddItem(type, amount);
        } else if (amount < 0) {
            // INT_MIN has no positive int counterpart; INT_MAX serves, as RemoveItem caps at the
            // amount held anyway.
            RemoveItem(type, amount == INT_MIN ? INT_MAX : -amount);
        }
    }
}

void DiffInventory::MergeWith(InventoryService& in_otherInventory) {
    const InventoryStorage::Amounts amounts = in_otherInventory.GetInventory().GetStorageEnumerator();
    for (const auto& [type, amount] : amounts) m_inventory.AddItem(type, amount);
}

} // namespace game
