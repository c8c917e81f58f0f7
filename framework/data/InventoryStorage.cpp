/*
 * Holds amounts in a map by item type and moves them to and from a JSON file keyed by type name.
 * AddItem and RemoveItem change the map without consulting the limits; GetSpace and HasSpace only
 * report, so a caller that wants the limits kept has to ask first. InventoryMetadata must be
 * loaded before Reset for the packaged starting amount to apply.
 */
#include "framework/data/InventoryStorage.h"

#include "engine/serial/Fields.h"
#include "framework/data/InventoryMetadata.h"
#include "framework/data/RuntimeFileUtils.h"

#include <algorithm>
#include <climits>

namespace game {

void InventoryStorage::SavedInventoryData::DescribeFields(engine::FieldList<SavedInventoryData>& out_fields) {
    out_fields.Add("m_amounts", &SavedInventoryData::m_amounts);
}

namespace {

// Sums in 64 bits and clamps, so that no change overflows.
int Clamped(int64_t in_value) { return static_cast<int>(std::clamp<int64_t>(in_value, INT_MIN, INT_MAX)); }

} // namespace

InventoryStorage::InventoryStorage(bool in_useMetadata, std::string in_fileName)
    : m_fileName(std::move(in_fileName)), m_useMetadata(in_useMetadata) {
    Reset();
}

void InventoryStorage::Reset() {
    m_amounts.clear();
    if (m_useMetadata) m_amounts[InventoryItemType::CURRENCY] = InventoryMetadata::GetStartingAmount(InventoryItemType::CURRENCY);
}

int InventoryStorage::GetAmount(InventoryItemType in_type) const {
    const auto found = m_amounts.find(in_type);
    return found != m_amounts.end() ? found->second : 0;
}

int InventoryStorage::GetLimit(InventoryItemType in_type) const { return InventoryMetadata::GetMaxAmount(in_type); }

int InventoryStorage::GetSpace(InventoryItemType in_type) const {
    // A negative amount can push the difference past int: limit 2147483647 with -5 held gives
    // 2147483652, clamped to 2147483647. An amount above the limit gives 0.
    return Clamped(std::max<int64_t>(static_cast<int64_t>(GetLimit(in_type)) - GetAmount(in_type), 0));
}

bool InventoryStorage::HasSpace(InventoryItemType in_type, int in_amountToAdd) const { return GetSpace(in_type) >= in_amountToAdd; }

int InventoryStorage::AddItem(InventoryItemType in_type, int in_amountToAdd) {
    // The lookup inserts an absent type at 0, so even adding 0 makes it appear in the enumeration
    // and in the saved file.
    int& amount = m_amounts[in_type];
    amount = Clamped(static_cast<int64_t>(amount) + in_amountToAdd);
    return in_amountToAdd;
}

int InventoryStorage::RemoveItem(InventoryItemType in_type, int in_amountToRemove) {
    int& amount = m_amounts[in_type];
    // Nothing stops at zero: 10 held minus 30 leaves -20, which lets a diff record a loss.
    amount = Clamped(static_cast<int64_t>(amount) - in_amountToRemove);
    return in_amountToRemove;
}

bool InventoryStorage::Save() const {
    if (m_fileName.empty()) return true;
    SavedInventoryData saved;
    // Names go to the file instead of numbers, so renumbering the enum keeps old saves readable,
    // but renaming CURRENCY would make Load miss its entry.
    for (const auto& [type, amount] : m_amounts) saved.m_amounts[std::string(engine::EnumToName(type))] = amount;
    return RuntimeFileUtils::SaveDataToJsonFile(m_fileName, RuntimeFileUtils::Location::PERSISTENT, saved);
}

void InventoryStorage::Load() {
    if (m_fileName.empty()) return;
    const std::optional<SavedInventoryData> saved =
        JsonUtils::ParseJsonFileFromLocation<SavedInventoryData>(m_fileName, RuntimeFileUtils::Location::PERSISTENT);
    if (!saved) return;
    // Other type names in the file are ignored, although Save writes every entry of the map.
    const auto currency = saved->m_amounts.find(std::string(engine::EnumToName(InventoryItemType::CURRENCY)));
    if (currency != saved->m_amounts.end()) {
        m_amounts[InventoryItemType::CURRENCY] = currency->second;
    } else if (m_useMetadata) {
        m_amounts[InventoryItemType::CURRENCY] = InventoryMetadata::GetStartingAmount(InventoryItemType::CURRENCY);
    }
}

} // namespace game
