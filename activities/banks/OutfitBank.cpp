/*
 * Loads garments and body parts into one catalogue, groups their ids by category and tells which
 * categories exclude each other. The exclusion table is indexed by the enum's value, so its rows
 * must keep the enum's order, with an empty last row for COUNT.
 */
#include "activities/banks/OutfitBank.h"

#include "activities/banks/detail/BankReader.h"

#include "framework/core/RunInstance.h"

#include <array>

namespace game {

namespace {

using OC = OutfitCategory;

// Per category, the categories that cannot be worn with it, itself first.
const std::array<std::vector<OC>, static_cast<std::size_t>(OC::COUNT) + 1> k_exclusions{{
    {OC::BODY},
    {OC::TOP, OC::DRESS_LONG},
    {OC::DRESS_LONG, OC::TOP, OC::TROUSERS, OC::SKIRT, OC::SHORTS},
    {OC::TROUSERS, OC::DRESS_LONG, OC::SKIRT, OC::SHORTS},
    {OC::SKIRT, OC::DRESS_LONG, OC::TROUSERS, OC::SHORTS},
    {OC::SHORTS, OC::DRESS_LONG, OC::TROUSERS, OC::SKIRT},
    {OC::SHOES, OC::BOOTS},
    {OC::BOOTS, OC::SHOES},
    {OC::SOCKS},
    {OC::NECKLACES},
    {OC::EARRINGS},
    {},
}};

} // namespace

OutfitCategory OutfitData::GetCategory() const { return ParseCategory(Category, m_category); }

void OutfitData::DescribeFields(engine::FieldList<OutfitData>& out_fields) {
    out_fields.Add("Category", &OutfitData::Category)
        .Add("IconKey", &OutfitData::IconKey)
        .Add("DisableSlots", &OutfitData::DisableSlots)
        .Add("ThemeKey", &OutfitData::ThemeKey)
        .Add("Slots", &OutfitData::Slots);
}

const std::vector<std::string>& OutfitData::GetSlotsToDisable() const {
    // A flag marks the split as done, because an empty result is also valid and would otherwise be
    // split again.
    if (!m_disableSlotsSplit) {
        m_disableSlotsSplit = true;
        std::string_view rest = DisableSlots;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            // For "a,,b" the passes give "a", then an empty piece that is skipped, then "b", where
            // no comma is left and the rest is taken whole. Spaces are not trimmed and stay part
            // of the name.
            const std::string_view slot = rest.substr(0, comma);
            if (!slot.empty()) m_disableSlots.emplace_back(slot);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return m_disableSlots;
}

OutfitBank& OutfitBank::GetInstance() {
    if (OutfitBank* existing = FindRunInstance<OutfitBank>()) return *existing;
    OutfitBank& bank = CreateRunInstance<OutfitBank>();
    bank.Load();
    return bank;
}

bool OutfitBank::Load() {
    Outfits = detail::ReadBankItems<OutfitData>(k_outfitBankFilePath);
    // Merged second, so an id found in both files keeps the garment. The grouping must follow the
    // merge, or the body parts would be in no category.
    detail::MergeBankItems(Outfits, detail::ReadBankItems<OutfitData>(k_bodyPartBankFilePath), k_bodyPartBankFilePath,
                           "OutfitBank::Load");
    CreateOutfitsByCategoryDictionary();
    return true;
}

void OutfitBank::CreateOutfitsByCategoryDictionary() { OutfitsByCategory = GroupByCategory<OutfitCategory>(Outfits); }

std::span<const OutfitCategory> OutfitBank::GetMutuallyExclusiveCategories(OutfitCategory in_category) {
    const auto index = static_cast<std::size_t>(in_category);
    // COUNT is 11 and the table has 12 rows, so it passes this test and gets the empty row; only
    // values outside the enum stop here. The returned span points into the static table and stays
    // valid.
    if (index >= k_exclusions.size()) return {};
    return k_exclusions[index];
}

} // namespace game
