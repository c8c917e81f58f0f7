#include "character/model/Character.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/RuntimeFileUtils.h"

#include <cctype>
#include <filesystem>

namespace game {

namespace {

constexpr const char* k_customerSuffix = "_customer";

// The top-level members of the character file that the stand-in keeps.
struct CharacterFile {
    Characters Char = Characters::NONE;
    std::string Name;
    Character::CharacterType Type = Character::CharacterType::BRAND_DEFAULT;
    int32_t CustomerNumber = 0;
    static void DescribeFields(engine::FieldList<CharacterFile>& out_fields) {
        out_fields.Add("Char", &CharacterFile::Char)
            .Add("Name", &CharacterFile::Name)
            .Add("Type", &CharacterFile::Type)
            .Add("CustomerNumber", &CharacterFile::CustomerNumber);
    }
};

bool Write(const std::string& in_name, const CharacterFile& in_file) {
    return RuntimeFileUtils::SaveDataToJsonFile(in_name, FileLocation::PERSISTENT, in_file);
}

// "sylphine" … "umbrine", the base of her file names; empty for NONE, COUNT or out of range.
std::string CharacterToName(Characters in_character) {
    if (in_character <= Characters::NONE || in_character >= Characters::COUNT) return {};
    std::string name(engine::EnumToName(in_character));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

std::shared_ptr<Character> Character::LoadCustomerCharacter(Characters in_character) {
    const std::string name = CharacterToName(in_character);
    if (name.empty()) {
        engine::Log::Error("Character::LoadCustomerCharacter", "'{}' is not a supported Character", static_cast<int>(in_character));
        return nullptr;
    }
    const std::string fileName = name + k_customerSuffix;
    auto character = std::make_shared<Character>();
    if (auto saved = JsonUtils::ParseJsonFileFromLocation<CharacterFile>(fileName, FileLocation::PERSISTENT)) {
        character->m_char = saved->Char;
        character->m_name = saved->Name;
        character->m_type = saved->Type;
        character->m_customerNumber = saved->CustomerNumber;
        return character;
    }
    // First load of this customer: her working copy starts from the character itself.
    character->m_char = in_character;
    character->m_name = name;
    character->m_type = CharacterType::CUSTOMER;
    character->Save();
    return character;
}

bool Character::Save() {
    if (IsReadOnly()) return false;
    return Write(CharacterToName(m_char) + k_customerSuffix, {m_char, m_name, m_type, m_customerNumber});
}

bool Character::ArchiveCharacter(const std::string& in_archiveName, Character& in_character) {
    if (in_character.IsReadOnly()) return false;
    return Write(in_archiveName, {in_character.m_char, in_character.m_name, in_character.m_type, in_character.m_customerNumber});
}

void Character::DeleteCharacter(Characters in_character) {
    const std::string name = CharacterToName(in_character);
    if (name.empty()) return;
    const std::filesystem::path folder = RuntimeFileUtils::BuildLocationFilePath(FileLocation::PERSISTENT);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && file.find(name) != std::string::npos) RuntimeFileUtils::DeleteFile(file, FileLocation::PERSISTENT);
    }
}

std::shared_ptr<CustomerCharacter> CharacterFileStore::LoadCustomer(Characters in_character) {
    return Character::LoadCustomerCharacter(in_character);
}

bool CharacterFileStore::Archive(const std::string& in_archiveName, CustomerCharacter& in_character) {
    auto* character = dynamic_cast<Character*>(&in_character);
    if (character == nullptr) {
        engine::Log::Error("CharacterFileStore::Archive", "'{}' is not a character record; nothing archived", in_archiveName);
        return false;
    }
    return Character::ArchiveCharacter(in_archiveName, *character);
}

} // namespace game
