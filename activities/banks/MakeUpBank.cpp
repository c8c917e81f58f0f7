/*
 * Loads the make-up catalogue once and keeps it in two forms: the items by id, and lists of ids
 * per category derived from them.
 */
#include "activities/banks/MakeUpBank.h"

#include "activities/banks/detail/BankReader.h"

#include "framework/core/RunInstance.h"

namespace game {

// The first successful parse is cached, so changing the Category text afterwards has no effect.
MakeUpCategory MakeUpData::GetCategory() const { return ParseCategory(Category, m_category); }

void MakeUpData::DescribeFields(engine::FieldList<MakeUpData>& out_fields) {
    out_fields.Add("Category", &MakeUpData::Category)
        .Add("IconKey", &MakeUpData::IconKey)
        .Add("PairedKey", &MakeUpData::PairedKey)
        .Add("ThemeKey", &MakeUpData::ThemeKey)
        .Add("Slots", &MakeUpData::Slots);
}

MakeUpBank& MakeUpBank::GetInstance() {
    // An existing bank is returned as it is, even when its file gave no items, so a failed load is
    // not repeated.
    if (MakeUpBank* existing = FindRunInstance<MakeUpBank>()) return *existing;
    MakeUpBank& bank = CreateRunInstance<MakeUpBank>();
    bank.Load();
    return bank;
}

void MakeUpBank::Load() {
    MakeUp = detail::ReadBankItems<MakeUpData>(k_bankFilePath);
    CreateOutfitsByCategoryDictionary();
}

void MakeUpBank::CreateOutfitsByCategoryDictionary() { MakeUpByCategory = GroupByCategory<MakeUpCategory>(MakeUp); }

} // namespace game
