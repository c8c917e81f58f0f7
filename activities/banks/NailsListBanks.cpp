/*
 * Three readers that differ in path and record type: stickers and accessories are records with an
 * id and a theme, rings are bare strings.
 */
#include "activities/banks/NailsListBanks.h"

#include "activities/banks/detail/BankReader.h"

namespace game {

std::vector<StickerMetaData> NailsStickerBank::Read() { return detail::ReadBankList<StickerMetaData>(k_bankFilePath); }

std::vector<StickerMetaData> NailsAccessoryBank::Read() { return detail::ReadBankList<StickerMetaData>(k_bankFilePath); }

std::vector<std::string> HandRingBank::Read() { return detail::ReadBankList<std::string>(k_bankFilePath); }

} // namespace game
