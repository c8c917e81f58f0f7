#pragma once
// Amounts per item type, with the packaged starting amount and limits when asked, saved as a
// small plain JSON file in the save folder ("Player.json": {"m_amounts":{"CURRENCY":120}}).
// Owned by its inventory service; main thread only.

#include "framework/data/InventoryItem.h"

#include "engine/serial/FieldsFwd.h"

#include <map>
#include <string>

namespace game {

class InventoryStorage {
public:
    // The saved form: item type name -> amount.
    struct SavedInventoryData {
        std::map<std::string, int> m_amounts;
        static void DescribeFields(engine::FieldList<SavedInventoryData>& out_fields);
    };
    using Amounts = std::map<InventoryItemType, int>;

    // An empty in_fileName means no file.
    InventoryStorage(bool in_useMetadata, std::string in_fileName);

    // Empties the amounts; with metadata CURRENCY starts at its packaged starting amount.
    void Reset();
    int GetAmount(InventoryItemType in_type) const;
    int GetLimit(InventoryItemType in_type) const;
    // max(limit - amount, 0).
    int GetSpace(InventoryItemType in_type) const;
    bool HasSpace(InventoryItemType in_type, int in_amountToAdd) const;
    // Raw changes with no limit or floor; answer the given amount.
    int AddItem(InventoryItemType in_type, int in_amountToAdd);
    int RemoveItem(InventoryItemType in_type, int in_amountToRemove);
    // Writes the file (nothing without a file name); false when the write failed.
    bool Save() const;
    // Reads the file when there is one; a missing or unreadable file leaves the amounts as they are.
    void Load();
    // The (type, amount) entries. Valid until the next change.
    const Amounts& GetStorageEnumerator() const { return m_amounts; }

private:
    std::string m_fileName;
    Amounts m_amounts;
    bool m_useMetadata = false;
};

} // namespace game
