#pragma once
// The save game's character store over the character files (filled by InstallCharacter): a
// customer's working copy, her archive in the ring, the deletion of her working files.
// Owned by the World's CharacterStoreSlot. Main thread only.

#include "progress/game/CharacterStore.h"

namespace game {

class CharacterFileStore final : public ICharacterStore {
public:
    std::shared_ptr<CustomerCharacter> LoadCustomer(Characters in_character) override;
    // False (logged) for a record this store did not make, else the archive's write result.
    bool Archive(const std::string& in_archiveName, CustomerCharacter& in_character) override;
    void Delete(Characters in_character) override;
};

} // namespace game
