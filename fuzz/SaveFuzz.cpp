// The save reader: text that is either plain JSON or an enciphered container, read as each
// record the game saves. Every input is read twice: as it is (damaged containers, plain text)
// and enciphered first (the decipher path, then the records, over the same text).

#include "FuzzSupport.h"

#include "framework/data/EncryptionUtils.h"
#include "framework/data/InventoryStorage.h"
#include "framework/data/JsonUtils.h"
#include "progress/banks/LockBank.h"
#include "progress/banks/RewardBank.h"
#include "progress/game/Game.h"
#include "progress/tutorial/Tutorial.h"

#include <string>
#include <vector>

namespace {

void ReadEverySave(std::string_view in_text) {
    using game::JsonUtils;
    JsonUtils::ParseJsonFileFromBuffer<game::Game::Data>(in_text);
    JsonUtils::ParseJsonFileFromBuffer<game::RewardBank::RewardBankData>(in_text);
    JsonUtils::ParseJsonFileFromBuffer<std::vector<game::LockBank::LockInfo>>(in_text);
    JsonUtils::ParseJsonFileFromBuffer<std::vector<game::Tutorial>>(in_text);
    JsonUtils::ParseJsonFileFromBuffer<game::InventoryStorage::SavedInventoryData>(in_text);
}

// The file a save writes: the marker, then the enciphered text.
std::string Sealed(std::string_view in_text) {
    using game::EncryptionUtils;
    const std::vector<uint8_t> body = EncryptionUtils::Encrypt(
        {reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()}, EncryptionUtils::GetSavePassPhrase());
    std::string file(EncryptionUtils::k_encryptionHeader);
    file.append(body.begin(), body.end());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size) {
    static const bool s_quiet = (fuzz::SilenceLog(), true);
    (void)s_quiet;
    const std::string_view text = fuzz::AsText(in_data, in_size);
    ReadEverySave(text);
    ReadEverySave(Sealed(text));
    return 0;
}
