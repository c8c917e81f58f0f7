#pragma once
// Inventories as services: the abstract InventoryService, the player's saved PlayerInventory
// (registered as a global service right after GameService) and DiffInventory, a record of
// changes without limits or file that is merged into another inventory. Main thread only.

#include "framework/core/Service.h"
#include "framework/data/InventoryStorage.h"

namespace game {

class InventoryService : public Service {
public:
    // Adds the other inventory's amounts to this one (negative amounts lower it).
    virtual void MergeWith(InventoryService& in_otherInventory) = 0;
    // The storage behind the inventory. Lives as long as the service.
    virtual InventoryStorage& GetInventory() = 0;
};

// The player's amounts, saved plain as "Player.json" in the save folder on every application
// pause and at service end (changes alone do not save). Amounts within the packaged limits.
class PlayerInventory final : public InventoryService {
public:
    static constexpr std::string_view k_fileName = "Player";

    // Reads the packaged limits, then the saved file.
    PlayerInventory();

    // Adds min(amount, space) and answers it; a negative amount is refused (0, logged).
    int AddItem(InventoryItemType in_itemType, int in_amountToAdd);
    // Removes min(amount, held) and answers it; a negative amount is refused (0, logged).
    int RemoveItem(InventoryItemType in_itemType, int in_amountToRemove);
    int GetAmount(InventoryItemType in_itemType) const { return m_inventory.GetAmount(in_itemType); }
    // Whether the amount held covers the cost.
    bool CanAfford(int in_cost, InventoryItemType in_type) const;
    // Positive amounts of the other inventory are added, negative ones removed, within limits.
    void MergeWith(InventoryService& in_otherInventory) override;
    InventoryStorage& GetInventory() override { return m_inventory; }
    // Writes the file; false when the write failed (logged, the old file stays).
    bool Save() { return m_inventory.Save(); }
    bool IsServiceReady() override { return true; }

protected:
    void OnUnregister() override { Save(); }
    void OnServicePause() override { Save(); }

private:
    InventoryStorage m_inventory;
};

// Changes to merge into another inventory: no limits, no file, amounts may go negative.
class DiffInventory final : public InventoryService {
public:
    DiffInventory() : m_inventory(false, "") {}

    void Reset() { m_inventory.Reset(); }
    int GetAmount(InventoryItemType in_itemType) const { return m_inventory.GetAmount(in_itemType); }
    int AddItem(InventoryItemType in_itemType, int in_amount) { return m_inventory.AddItem(in_itemType, in_amount); }
    int RemoveItem(InventoryItemType in_itemType, int in_amount) { return m_inventory.RemoveItem(in_itemType, in_amount); }
    const InventoryStorage::Amounts& GetStorageEnumerator() const { return m_inventory.GetStorageEnumerator(); }
    void MergeWith(InventoryService& in_otherInventory) override;
    InventoryStorage& GetInventory() override { return m_inventory; }

private:
    InventoryStorage m_inventory;
};

} // namespace game
