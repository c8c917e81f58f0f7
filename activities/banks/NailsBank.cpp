/*
 * Loads the nail tips and shapes once per run and groups their ids by category, keeping file order
 * within each group, so that a group's front is the file's first item of that kind.
 */
#include "activities/banks/NailsBank.h"

#include "activities/banks/detail/BankReader.h"

#include "framework/core/RunInstance.h"

namespace game {

NailsCategory NailsData::GetCategory() const { return ParseCategory(Category, m_category); }

void NailsData::DescribeFields(engine::FieldList<NailsData>& out_fields) {
    out_fields.Add("Image", &NailsData::Image)
        .Add("Category", &NailsData::Category)
        .Add("IconKey", &NailsData::IconKey)
        .Add("PairedKey", &NailsData::PairedKey);
}

NailsBank& NailsBank::GetInstance() {
    if (NailsBank* existing = FindRunInstance<NailsBank>()) return *existing;
    NailsBank& bank = CreateRunInstance<NailsBank>();
    bank.Load();
    return bank;
}

void NailsBank::Load() {
    Nails = detail::ReadBankItems<NailsData>(k_bankFilePath);
    CreateNailsByCategoryDictionary();
}

// The groups hold copies of the ids and do not follow later changes to Nails.
void NailsBank::CreateNailsByCategoryDictionary() { NailsByCategory = GroupByCategory<NailsCategory>(Nails); }

} // namespace game
