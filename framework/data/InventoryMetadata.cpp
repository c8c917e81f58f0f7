/*
 * Keeps a starting and a maximum amount per item type in a static table and answers queries from
 * it by index. The DescribeFields functions tie the JSON member names to the records that Load
 * parses into that table. Queries made before Load, or after a failed read, see the member
 * defaults 0 and INT_MAX.
 */
#include "framework/data/InventoryMetadata.h"

#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"

namespace game {

void InventoryMetadata::Metadata::Inventory::DescribeFields(engine::FieldList<Inventory>& out_fields) {
    out_fields.Add("StartingAmount", &Inventory::m_startingAmount).Add("MaximumAmount", &Inventory::m_maximumAmount);
}

void InventoryMetadata::Metadata::DescribeFields(engine::FieldList<Metadata>& out_fields) {
    out_fields.Add("Data", &Metadata::m_data);
}

std::array<InventoryMetadata::Metadata::Inventory, static_cast<std::size_t>(InventoryItemType::TOTAL)>
    InventoryMetadata::s_inventory{};

namespace {
// The enum value becomes the array index, so NONE (-1) and TOTAL (1) have to be turned away before
// the cast.
bool IsRealType(InventoryItemType in_type) {
    return in_type > InventoryItemType::NONE && in_type < InventoryItemType::TOTAL;
}
} // namespace

void InventoryMetadata::Load() {
    // Back to the defaults first, so a repeated Load without the asset or entry does not keep the
    // former limits.
    s_inventory.fill({});
    const std::optional<Metadata> metadata =
        JsonUtils::ParseJsonFileFromAsset<Metadata>(std::string("Metadata/") + std::string(k_JSONMetadataFilename));
    if (!metadata) return;
    const auto currency = metadata->m_data.find(std::string(engine::EnumToName(InventoryItemType::CURRENCY)));
    if (currency != metadata->m_data.end()) s_inventory[static_cast<std::size_t>(InventoryItemType::CURRENCY)] = currency->second;
}

int InventoryMetadata::GetMaxAmount(InventoryItemType in_type) {
    return IsRealType(in_type) ? s_inventory[static_cast<std::size_t>(in_type)].m_maximumAmount : 0;
}

int InventoryMetadata::GetStartingAmount(InventoryItemType in_type) {
    return IsRealType(in_type) ? s_inventory[static_cast<std::size_t>(in_type)].m_startingAmount : 0;
}

} // namespace game
