#pragma once
// The saved description of one customer character: which character, its kind, and one record
// per customisable aspect (hair, clothing, make-up, rings, nails, accessories and stickers).
// A BRAND_DEFAULT record is the read-only template shipped with the game; a CUSTOMER record is
// the player's working copy, one JSON file plus PNG textures in the persistent folder; ARCHIVED
// names its files after `Name`. Records are shared (`Reset` hands this character the records
// of a freshly loaded template), so they are held by shared_ptr; a null record is "none".
// Held by shared_ptr by the save game and the activity scenes. Main thread only.

#include "character/model/CharacterRecords.h"
#include "character/model/HairData.h"
#include "progress/game/CharacterStore.h"
#include "progress/game/Characters.h"

#include "engine/serial/EnumNames.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine { template <class T> class FieldList; }

namespace game {

class CharacterAvatar;
class CharacterHandAvatar;

class Character final : public CustomerCharacter {
public:
    enum class CharacterType { BRAND_DEFAULT = 0, CUSTOMER = 1, ARCHIVED = 2 };

    static constexpr std::string_view k_defaultPathPrefix = "Characters/";
    static constexpr std::string_view k_persistencePathPrefix = "";
    static constexpr int k_maxNumArchivedCharacters = 9;
    static constexpr int k_saveHairFlag = 1;
    static constexpr int k_saveBodyFlag = 2;
    static constexpr int k_saveMakeUpFlag = 4;
    static constexpr int k_saveAttachmentsFlag = 8;
    static constexpr int k_saveNailsFlag = 16;  // rings and nails; not honoured by Reset
    static constexpr int k_saveAll = -1;

    // The shape of the character file: Char and Type by member name, a null record as none.
    struct Data {
        std::string Char;
        std::string Name;
        std::string Type;
        int32_t CustomerNumber = 0;
        std::optional<HairHeadData> HairData;
        std::optional<CharacterBodyData> BodyData;
        std::optional<CharacterMakeUpData> MakeUpData;
        std::optional<CharacterHandData> HandData;
        std::optional<CharacterNailsData> NailsData;
        std::optional<CharacterAttachmentsData> AttachmentsData;
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };

    std::shared_ptr<HairHeadData> HairData;
    std::shared_ptr<CharacterBodyData> BodyData;
    std::shared_ptr<CharacterMakeUpData> MakeUpData;
    std::shared_ptr<CharacterHandData> HandData;
    std::shared_ptr<CharacterNailsData> NailsData;
    std::shared_ptr<CharacterAttachmentsData> AttachmentsData;

    Character() = default;
    // The record of a file; null (logged with in_source) when Char or Type names no member.
    static std::shared_ptr<Character> FromData(Data in_data, std::string_view in_source);
    // The file's shape of this record.
    Data ToData() const;

    bool IsReadOnly() const { return m_type == CharacterType::BRAND_DEFAULT; }
    Characters GetChar() const { return m_char; }
    const std::string& GetName() const { return m_name; }
    CharacterType GetType() const { return m_type; }
    void SetType(CharacterType in_type) { m_type = in_type; }
    int GetCustomerNumber() const override { return m_customerNumber; }
    void SetCustomerNumber(int in_number) override { m_customerNumber = in_number; }
    // The live avatar and hand avatar showing this record, set and cleared by their services.
    CharacterAvatar* GetAvatar() const { return m_avatar; }
    void SetAvatar(CharacterAvatar* in_avatar) { m_avatar = in_avatar; }
    CharacterHandAvatar* GetHandAvatar() const { return m_handAvatar; }
    void SetHandAvatar(CharacterHandAvatar* in_avatar) { m_handAvatar = in_avatar; }

    // Writes the aspects named by in_flags and the JSON file; the write's result (false for a
    // read-only record, or when the file could not be written, logged).
    bool Save(int in_flags);
    bool Save() override { return Save(k_saveAll); }
    // Clears every record but the hair, before the record goes into the archive ring.
    void PrepareForArchive();
    // Takes the records named by in_flags from the brand template (nothing is written); false
    // for flags 0 or when the template cannot be loaded.
    bool Reset(int in_flags);

    // The persistent file in_persistent + ".json" when it exists and reads as a character, else
    // the template asset (when named). A file that exists but is no character is kept aside as
    // "<file>.bad" and treated as absent. Null when neither gives a record.
    static std::shared_ptr<Character> LoadCharacter(std::string_view in_template, std::string_view in_persistent);
    static std::shared_ptr<Character> LoadBrandDefaultCharacter(Characters in_character);
    static std::shared_ptr<Character> LoadBrandSelfieCharacter(Characters in_character);
    // The customer's working copy; on her first load the template turned CUSTOMER and written.
    static std::shared_ptr<Character> LoadCustomerCharacter(Characters in_character);
    // The archive in_name + ".json"; null when it is missing or no character.
    static std::shared_ptr<Character> LoadArchiveCharacter(std::string_view in_name);
    // Writes the JSON file; false for a read-only record or a failed write (logged).
    static bool SaveCharacter(const Character& in_character);
    // Clears the record for the archive, writes it as archiveName + ".json" and moves its hair
    // image to archiveName + "_hair.png"; false (nothing moved) for a read-only record or a
    // failed write.
    static bool ArchiveCharacter(std::string_view in_archiveName, Character& in_character);
    // Deletes every file directly in the persistent folder whose name contains the character's
    // asset name (the archives hold none).
    static void DeleteCharacter(Characters in_character);

    // Base names of the persistent files (without extension); empty for a read-only record.
    static std::string GetCharacterPersistenceFileName(const Character& in_character);
    static std::string GetHairTexturePersistenceFileName(const Character& in_character);
    static std::string GetStubbleTexturePersistenceFileName(const Character& in_character);
    static std::string GetMakeUpTexturePersistenceFileName(const Character& in_character);
    // The nail texture's base; the nail layer appends `Name` and ".png".
    static std::string GetNailsTexturePersistenceFileName(const Character& in_character);
    // Packaged assets (without extension).
    static std::string GetCharacterSourceFileName(Characters in_character);
    static std::string GetCharacterSelfieSourceFileName(Characters in_character);
    static std::string GetHairSourceFileName(Characters in_character, int in_level);
    static std::string GetStubbleSourceFileName(Characters in_character, int in_level);

private:
    Characters m_char = Characters::NONE;
    std::string m_name;
    CharacterType m_type = CharacterType::BRAND_DEFAULT;
    int32_t m_customerNumber = 0;
    CharacterAvatar* m_avatar = nullptr;
    CharacterHandAvatar* m_handAvatar = nullptr;
};

} // namespace game

ENGINE_ENUM_NAMES(game::Character::CharacterType, BRAND_DEFAULT, CUSTOMER, ARCHIVED);
