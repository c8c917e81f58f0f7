#pragma once
// Stand-in for the character record until the character module is built: only what the save
// game calls through its character store (load a customer's working copy, set her customer
// number, archive, delete her files; CharacterFileStore). It keeps the same file names and the same top-level JSON keys, so saves stay valid
// when the full record replaces it. Main thread only.

#include "progress/game/CharacterStore.h"
#include "progress/game/Characters.h"

#include "engine/serial/EnumNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class Character final : public CustomerCharacter {
public:
    enum class CharacterType { BRAND_DEFAULT = 0, CUSTOMER = 1, ARCHIVED = 2 };

    static constexpr int k_maxNumArchivedCharacters = 9;

    // The customer's working copy: her file N + "_customer.json" when it exists, else a new
    // CUSTOMER record written at once. Null for a value that is no character.
    static std::shared_ptr<Character> LoadCustomerCharacter(Characters in_character);
    // Writes the record as archiveName + ".json"; false for a read-only record.
    static bool ArchiveCharacter(const std::string& in_archiveName, Character& in_character);
    // Deletes every file in the save folder whose name contains the character's name.
    static void DeleteCharacter(Characters in_character);

    bool IsReadOnly() const { return m_type == CharacterType::BRAND_DEFAULT; }
    Characters GetChar() const { return m_char; }
    const std::string& GetName() const { return m_name; }
    CharacterType GetType() const { return m_type; }
    int GetCustomerNumber() const override { return m_customerNumber; }
    void SetCustomerNumber(int in_number) override { m_customerNumber = in_number; }
    // Writes the working copy; false for a read-only record.
    bool Save() override;

private:
    Characters m_char = Characters::NONE;
    std::string m_name;
    CharacterType m_type = CharacterType::BRAND_DEFAULT;
    int32_t m_customerNumber = 0;
};

// The save game's character store over the record's files (filled by InstallCharacter).
class CharacterFileStore final : public ICharacterStore {
public:
    std::shared_ptr<CustomerCharacter> LoadCustomer(Characters in_character) override;
    // False (logged) for a record this store did not make.
    bool Archive(const std::string& in_archiveName, CustomerCharacter& in_character) override;
    void Delete(Characters in_character) override { Character::DeleteCharacter(in_character); }
};

} // namespace game

ENGINE_ENUM_NAMES(game::Character::CharacterType, BRAND_DEFAULT, CUSTOMER, ARCHIVED);
