/*
 * Reads the face stickers from their packaged file on each call, and binds the sticker record that
 * the nail lists share.
 */
#include "activities/banks/MakeUpStickerBank.h"

#include "activities/banks/detail/BankReader.h"

namespace game {

void StickerMetaData::DescribeFields(engine::FieldList<StickerMetaData>& out_fields) {
    out_fields.Add("Id", &StickerMetaData::Id).Add("ThemeKey", &StickerMetaData::ThemeKey);
}

std::vector<StickerMetaData> MakeUpStickerBank::Read() { return detail::ReadBankList<StickerMetaData>(k_bankFilePath); }

} // namespace game
