#pragma once
// The countable belongings of the player: item types and amounts of one type.

#include "engine/serial/EnumNames.h"

#include <string_view>

namespace game {

enum class InventoryItemType { NONE = -1, CURRENCY = 0, TOTAL = 1 };

// An amount of one item type.
class InventoryItem {
public:
    InventoryItem() = default;
    InventoryItem(InventoryItemType in_type, int in_amount) : m_amount(in_amount), m_type(in_type) {}

    void Init(InventoryItemType in_type, int in_amount) {
        m_type = in_type;
        m_amount = in_amount;
    }
    int GetAmount() const { return m_amount; }
    InventoryItemType GetItemType() const { return m_type; }

private:
    int m_amount = 0;
    InventoryItemType m_type = InventoryItemType::NONE;
};

// Display names and sprite keys of the item types.
class InventoryItemTypeUtils {
public:
    // "Coins" for CURRENCY, empty otherwise.
    static std::string_view GetSpriteKeyForItem(InventoryItemType in_type) {
        return in_type == InventoryItemType::CURRENCY ? "Coins" : "";
    }
    // "Silver Coins" for CURRENCY, empty otherwise.
    static std::string_view GetDisplayName(InventoryItemType in_type) {
        return in_type == InventoryItemType::CURRENCY ? "Silver Coins" : "";
    }
};

} // namespace game

ENGINE_ENUM_NAMES(game::InventoryItemType, NONE, CURRENCY, TOTAL);
