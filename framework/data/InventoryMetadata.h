#pragma once
// The packaged limits of the inventory, read from "Metadata/Inventory":
//   {"Data":{"CURRENCY":{"StartingAmount":50,"MaximumAmount":999}}}
// Without the asset or its entry: starting amount 0, maximum 2147483647. Static; main thread.

#include "framework/data/InventoryItem.h"

#include "engine/serial/FieldsFwd.h"

#include <array>
#include <climits>
#include <map>
#include <string>

namespace game {

class InventoryMetadata {
public:
    static constexpr std::string_view k_JSONMetadataFilename = "Inventory";

    struct Metadata {
        struct Inventory {
            int m_startingAmount = 0;
            int m_maximumAmount = INT_MAX;
            static void DescribeFields(engine::FieldList<Inventory>& out_fields);
        };
        // Item type name -> limits; only "CURRENCY" is used.
        std::map<std::string, Inventory> m_data;
        static void DescribeFields(engine::FieldList<Metadata>& out_fields);
    };

    // Reads the packaged limits again (defaults when the asset or an entry is missing).
    static void Load();
    static int GetMaxAmount(InventoryItemType in_type);
    static int GetStartingAmount(InventoryItemType in_type);

private:
    static std::array<Metadata::Inventory, static_cast<std::size_t>(InventoryItemType::TOTAL)> s_inventory;
};

} // namespace game
