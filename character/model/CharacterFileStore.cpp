/*
 * Passes the save game's store calls on to the static file functions of Character, which hold the
 * actual rules.
 */
#include "character/model/CharacterFileStore.h"

#include "character/model/Character.h"

#include "engine/core/Log.h"

namespace game {

std::shared_ptr<CustomerCharacter> CharacterFileStore::LoadCustomer(Characters in_character) {
    return Character::LoadCustomerCharacter(in_character);
}

bool CharacterFileStore::Archive(const std::string& in_archiveName, CustomerCharacter& in_character) {
    // Archiving needs the full record, not just the interface; any other CustomerCharacter gives
    // null, and the call ends before a file is touched.
    auto* character = dynamic_cast<Character*>(&in_character);
    if (character == nullptr) {
        engine::Log::Error("CharacterFileStore::Archive", "'{}' is not a character record; nothing archived", in_archiveName);
        return false;
    }
    return Character::ArchiveCharacter(in_archiveName, *character);
}

void CharacterFileStore::Delete(Characters in_character) { Character::DeleteCharacter(in_character); }

} // namespace game
