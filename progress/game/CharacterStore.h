#pragma once
// The character records the save game keeps for its customers, as the save game sees them. The
// records belong to character/, which sits above this module: progress declares the slot and
// the character module fills it from its Install (a World context entry). Without a filled slot
// customers have no character record (logged); the rest of the save game works. Main thread only.

#include "progress/game/Characters.h"

#include <memory>
#include <string>

namespace game {

// What the save game asks of one customer's character record.
class CustomerCharacter {
public:
    virtual ~CustomerCharacter() = default;
    virtual int GetCustomerNumber() const = 0;
    virtual void SetCustomerNumber(int in_number) = 0;
    // Writes the working copy; false for a read-only record.
    virtual bool Save() = 0;
};

// Loads, archives and deletes the customers' records.
class ICharacterStore {
public:
    virtual ~ICharacterStore() = default;
    // The customer's working copy (loaded, or created and written); null for a value that is no
    // character.
    virtual std::shared_ptr<CustomerCharacter> LoadCustomer(Characters in_character) = 0;
    // Writes the record under in_archiveName; false when it cannot.
    virtual bool Archive(const std::string& in_archiveName, CustomerCharacter& in_character) = 0;
    // Deletes the customer's files.
    virtual void Delete(Characters in_character) = 0;
};

// The slot in the World's context.
struct CharacterStoreSlot {
    std::unique_ptr<ICharacterStore> m_store;
};

// The running World's store; null (and a log line naming in_where) when none is installed.
ICharacterStore* FindCharacterStore(const char* in_where);

} // namespace game
