/*
 * Turns character files into shared records and back, and pulls the live avatars' state into a
 * record before it is written. Loading tries a persistent JSON file first and falls back to a
 * packaged template, and both go through FromData. Saving collects the aspects chosen by flags,
 * then writes the shape made by ToData. The record's type decides both whether a file may be
 * written and how files are named, so it must be set before a save.
 */
#include "character/model/Character.h"

#include "character/attachments/CharacterAttachments.h"
#include "character/avatar/AvatarHair.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/CharacterUtils.h"
#include "character/nails/CharacterNails.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/RuntimeFileUtils.h"

#include <filesystem>
#include <utility>

namespace game {

namespace {

// PersistenceBase and LoadCustomerCharacter both build the working copy's name from this suffix.
// The loader leaves out k_persistencePathPrefix, so the two names agree only while that prefix is
// empty.
constexpr std::string_view k_customerSuffix = "_customer";
constexpr std::string_view k_defaultSuffix = "_default";
constexpr std::string_view k_jsonExtension = ".json";
constexpr std::string_view k_pngExtension = ".png";

// An empty optional becomes a null pointer, which is how a record says that it has no such aspect;
// a value is moved, not copied.
template <class R> std::shared_ptr<R> Share(std::optional<R>&& io_record) {
    return io_record ? std::make_shared<R>(std::move(*io_record)) : nullptr;
}

// The reverse of Share, but it copies the value, so the live record keeps its own and the result
// can be moved or changed freely.
template <class R> std::optional<R> Copy(const std::shared_ptr<R>& in_record) {
    return in_record ? std::optional<R>(*in_record) : std::nullopt;
}

// The base every persistent file of the record starts with: N + "_customer" for CUSTOMER,
// Name for ARCHIVED, none for a read-only record.
std::string PersistenceBase(const Character& in_character) {
    switch (in_character.GetType()) {
        case Character::CharacterType::CUSTOMER:
            return std::string(Character::k_persistencePathPrefix) + CharacterUtils::CharacterToName(in_character.GetChar()) +
                   std::string(k_customerSuffix);
        case Character::CharacterType::ARCHIVED: return std::string(Character::k_persistencePathPrefix) + in_character.GetName();
        // A template leaves the switch and gets the empty string, which the name functions below
        // pass on as "no file".
        case Character::CharacterType::BRAND_DEFAULT: break;
    }
    return {};
}

// The part of the make-up and nail file names that names the record: N or Name.
std::string PersistenceName(const Character& in_character) {
    switch (in_character.GetType()) {
        case Character::CharacterType::CUSTOMER: return CharacterUtils::CharacterToName(in_character.GetChar());
        case Character::CharacterType::ARCHIVED: return in_character.GetName();
        case Character::CharacterType::BRAND_DEFAULT: break;
    }
    return {};
}

// Joins prefix, level tag, character name and suffixes: for a character N and "_hair" the result
// is "Characters/", the tag, then "/N_default_hair". The level is cast unchecked, so callers must
// pass a valid one.
std::string LevelAsset(Characters in_character, int in_level, std::string_view in_suffix) {
    const auto level = static_cast<ExtendedTaggedResources::Levels>(in_level);
    return std::string(Character::k_defaultPathPrefix) + std::string(ExtendedTaggedResources::TagForLevel(level)) + "/" +
           CharacterUtils::CharacterToName(in_character) + std::string(k_defaultSuffix) + std::string(in_suffix);
}

// Does not look at the record's type, so both callers turn read-only records away first. The
// result lets ArchiveCharacter stop before it moves the hair image.
bool WriteCharacterFile(std::string_view in_baseName, const Character& in_character, const char* in_where) {
    if (RuntimeFileUtils::SaveDataToJsonFile(in_baseName, FileLocation::PERSISTENT, in_character.ToData())) return true;
    engine::Log::Error(in_where, "could not write '{}{}'; the character's previous file stays", in_baseName, k_jsonExtension);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Record

void Character::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    // The strings are the keys in the character file; changing one breaks the match with files
    // already written.
    out_fields.Add("Char", &Data::Char)
        .Add("Name", &Data::Name)
        .Add("Type", &Data::Type)
        .Add("CustomerNumber", &Data::CustomerNumber)
        .Add("HairData", &Data::HairData)
        .Add("BodyData", &Data::BodyData)
        .Add("MakeUpData", &Data::MakeUpData)
        .Add("HandData", &Data::HandData)
        .Add("NailsData", &Data::NailsData)
        .Add("AttachmentsData", &Data::AttachmentsData);
}

// Checks the two enum names before anything is built, so a caller gets either a complete record or
// null. The avatar pointers of a new record are null until a service sets them.
std::shared_ptr<Character> Character::FromData(Data in_data, std::string_view in_source) {
    const std::optional<Characters> character = engine::EnumFromName<Characters>(in_data.Char);
    const std::optional<CharacterType> type = engine::EnumFromName<CharacterType>(in_data.Type);
    // NONE and COUNT are members of the enum and would parse, yet neither stands for a character,
    // so they are refused like an unknown name.
    if (!character || *character == Characters::NONE || *character == Characters::COUNT || !type) {
        engine::Log::Error("Character::FromData", "'{}' names no character ('{}') or no kind ('{}'); it is not loaded", in_source,
                           in_data.Char, in_data.Type);
        return nullptr;
    }
    auto record = std::make_shared<Character>();
    record->m_char = *character;
    record->m_name = std::move(in_data.Name);
    record->m_type = *type;
    record->m_customerNumber = in_data.CustomerNumber;
    // Only a nail record that is present is adjusted; an absent one stays absent. With a count of
    // 5, three saved nails gain two default ones and seven lose the last two. This has to come
    // before the record is moved out below.
    if (in_data.NailsData && in_data.NailsData->Nails.size() != CharacterNailsData::k_nailCount) {
        // A hand has five nails: missing ones start bare, extra ones have no finger to go on.
        engine::Log::Warning("Character::FromData", "'{}' holds {} nails; the hand keeps {}", in_source,
                             in_data.NailsData->Nails.size(), CharacterNailsData::k_nailCount);
        in_data.NailsData->Nails.resize(CharacterNailsData::k_nailCount);
    }
    record->HairData = Share(std::move(in_data.HairData));
    record->BodyData = Share(std::move(in_data.BodyData));
    record->MakeUpData = Share(std::move(in_data.MakeUpData));
    record->HandData = Share(std::move(in_data.HandData));
    record->NailsData = Share(std::move(in_data.NailsData));
    record->AttachmentsData = Share(std::move(in_data.AttachmentsData));
    return record;
}

// Enums are stored by name, so renumbering their members does not change the meaning of saved
// files. The avatar pointers are runtime state and are left out.
Character::Data Character::ToData() const {
    Data data;
    data.Char = std::string(engine::EnumToName(m_char));
    data.Name = m_name;
    data.Type = std::string(engine::EnumToName(m_type));
    data.CustomerNumber = m_customerNumber;
    data.HairData = Copy(HairData);
    data.BodyData = Copy(BodyData);
    data.MakeUpData = Copy(MakeUpData);
    data.HandData = Copy(HandData);
    data.NailsData = Copy(NailsData);
    data.AttachmentsData = Copy(AttachmentsData);
    return data;
}

// Flags combine as bits: 5 saves hair (1) and make-up (4), and k_saveAll, being -1, has every bit
// set. Each chosen aspect gets a new record instead of a change in place, so others holding the
// old pointer keep the old values. The result covers the JSON write alone, not the textures.
bool Character::Save(int in_flags) {
    // The flags choose which avatar layers write their aspects and textures back into the record;
    // without a live avatar the record already holds them, so only the file is written. Textures
    // are written even for a read-only record, whose layers have no file to write.
    if (IAvatarHair* hair = m_avatar != nullptr ? m_avatar->GetHair() : nullptr; (in_flags & k_saveHairFlag) != 0 && hair != nullptr) {
        HairData = std::make_shared<HairHeadData>(hair->CreateData());
        hair->SaveTexture();
    }
    // An avatar can exist without a body layer, so both pointers are tested before use.
    IAvatarBody* body = m_avatar != nullptr ? m_avatar->GetBody() : nullptr;
    if ((in_flags & k_saveBodyFlag) != 0 && body != nullptr) BodyData = std::make_shared<CharacterBodyData>(body->CreateData());
    if (CharacterMakeUp* makeUp = m_avatar != nullptr ? m_avatar->GetMakeUp() : nullptr; (in_flags & k_saveMakeUpFlag) != 0 && makeUp != nullptr) {
        MakeUpData = std::make_shared<CharacterMakeUpData>(makeUp->CreateData());
        makeUp->SaveTexture();
    }
    if ((in_flags & k_saveAttachmentsFlag) != 0 && m_avatar != nullptr) {
        AttachmentsData = std::make_shared<CharacterAttachmentsData>(m_avatar->GetAttachments().CreateData());
    }
    // The hand avatar is separate from the face avatar and may be live without it. One flag covers
    // both rings and nails, so the two records are refreshed together.
    if ((in_flags & k_saveNailsFlag) != 0 && m_handAvatar != nullptr) {
        HandData = std::make_shared<CharacterHandData>(m_handAvatar->GetHand().CreateData());
        NailsData = std::make_shared<CharacterNailsData>(m_handAvatar->GetNails().CreateData());
        m_handAvatar->GetNails().SaveTexture();
    }
    // For a read-only record this returns false, but the aspects gathered above stay updated in
    // memory.
    return SaveCharacter(*this);
}

// The hair record stays because ArchiveCharacter carries the matching hair image along. Only this
// character's pointers are released; character, name, type and customer number remain.
void Character::PrepareForArchive() {
    BodyData.reset();
    MakeUpData.reset();
    HandData.reset();
    NailsData.reset();
    AttachmentsData.reset();
}

// Replaces records in memory only and does not touch the live avatar. A Save with the same flags
// while that avatar still shows the old look would write the old look back.
bool Character::Reset(int in_flags) {
    if (in_flags == 0) return false;
    // The template is loaded before any record is replaced, so a failure leaves this character
    // unchanged. Each call reads a new one, so two characters that are reset never share records.
    std::shared_ptr<Character> brand = LoadBrandDefaultCharacter(m_char);
    if (brand == nullptr) {
        engine::Log::Error("Character::Reset", "no template for '{}'; the record stays as it is", m_name);
        return false;
    }
    // An aspect that is null in the template becomes null here too, which clears it.
    if ((in_flags & k_saveHairFlag) != 0) HairData = brand->HairData;
    if ((in_flags & k_saveBodyFlag) != 0) BodyData = brand->BodyData;
    if ((in_flags & k_saveMakeUpFlag) != 0) MakeUpData = brand->MakeUpData;
    if ((in_flags & k_saveAttachmentsFlag) != 0) AttachmentsData = brand->AttachmentsData;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

std::shared_ptr<Character> Character::LoadCharacter(std::string_view in_template, std::string_view in_persistent) {
    if (!in_persistent.empty()) {
        // A damaged file is kept aside by the reader; one that reads but names no character is
        // kept aside here, so a later save cannot overwrite it unseen.
        const std::string fileName = std::string(in_persistent) + std::string(k_jsonExtension);
        // The parser takes the name without its extension, while the log and KeepFileAside need
        // the full file name.
        if (std::optional<Data> saved = JsonUtils::ParseJsonFileFromLocation<Data>(in_persistent, FileLocation::PERSISTENT)) {
            if (std::shared_ptr<Character> record = FromData(std::move(*saved), fileName)) return record;
            RuntimeFileUtils::KeepFileAside(fileName, FileLocation::PERSISTENT);
        }
    }
    // Archives are loaded without a template, so a missing archive ends here with null and no
    // error from this function, unlike a missing template below.
    if (in_template.empty()) return nullptr;
    std::optional<Data> brand = JsonUtils::ParseJsonFileFromAsset<Data>(in_template);
    if (!brand) {
        engine::Log::Error("Character::LoadCharacter", "no character template '{}'; no character is loaded", in_template);
        return nullptr;
    }
    return FromData(std::move(*brand), in_template);
}

std::shared_ptr<Character> Character::LoadBrandDefaultCharacter(Characters in_character) {
    // An unknown character gives an empty name and thus null. The empty second argument to
    // LoadCharacter keeps any saved working copy out of the result.
    const std::string source = GetCharacterSourceFileName(in_character);
    return source.empty() ? nullptr : LoadCharacter(source, {});
}

std::shared_ptr<Character> Character::LoadBrandSelfieCharacter(Characters in_character) {
    const std::string source = GetCharacterSelfieSourceFileName(in_character);
    return source.empty() ? nullptr : LoadCharacter(source, {});
}

std::shared_ptr<Character> Character::LoadCustomerCharacter(Characters in_character) {
    const std::string name = CharacterUtils::CharacterToName(in_character);
    if (name.empty()) return nullptr;
    std::shared_ptr<Character> record = LoadCharacter(GetCharacterSourceFileName(in_character), name + std::string(k_customerSuffix));
    // A working copy is written as CUSTOMER, so a BRAND_DEFAULT record here means that the
    // template was used. That also happens after an unreadable file has been set aside.
    if (record != nullptr && record->m_type == CharacterType::BRAND_DEFAULT) {
        // Her first visit: the working copy starts from the template and exists from now on.
        record->m_type = CharacterType::CUSTOMER;
        // The type must change first, since a read-only record is refused. The result is not
        // checked: if the write fails, the record is still returned for play, and the next load
        // starts from the template again.
        SaveCharacter(*record);
    }
    return record;
}

std::shared_ptr<Character> Character::LoadArchiveCharacter(std::string_view in_name) { return LoadCharacter({}, in_name); }

bool Character::SaveCharacter(const Character& in_character) {
    // A template has an empty persistent name, so without this check the write would go to a file
    // with no base name.
    if (in_character.IsReadOnly()) return false;
    return WriteCharacterFile(GetCharacterPersistenceFileName(in_character), in_character, "Character::SaveCharacter");
}

// Past the read-only check the caller's record is cleared in place, so every aspect but the hair
// must no longer be needed by then. The type is not changed here; the archive file stores the one
// the record has on entry.
bool Character::ArchiveCharacter(std::string_view in_archiveName, Character& in_character) {
    if (in_character.IsReadOnly()) return false;
    in_character.PrepareForArchive();
    // The archive file first: when it cannot be written the hair image stays with the working copy.
    if (!WriteCharacterFile(in_archiveName, in_character, "Character::ArchiveCharacter")) return false;
    // The source name follows the record's current type: a CUSTOMER's image "N_customer_hair.png"
    // archived as "A" becomes "A_hair.png".
    const std::string hairImage = GetHairTexturePersistenceFileName(in_character) + std::string(k_pngExtension);
    // A character without a saved hair image is normal, and the archive then counts as complete.
    if (RuntimeFileUtils::DoesFileExist(hairImage, FileLocation::PERSISTENT)) {
        const std::string archiveImage = std::string(in_archiveName) + "_hair" + std::string(k_pngExtension);
        if (!RuntimeFileUtils::MoveFile(hairImage, archiveImage, FileLocation::PERSISTENT, true)) {
            engine::Log::Error("Character::ArchiveCharacter", "could not move '{}' to '{}'; the archive has no hair image", hairImage,
                               archiveImage);
            return false;
        }
    }
    return true;
}

void Character::DeleteCharacter(Characters in_character) {
    const std::string name = CharacterUtils::CharacterToName(in_character);
    // Every file name contains the empty string, so going on without a name would delete all files
    // in the folder.
    if (name.empty()) return;
    const std::filesystem::path folder = RuntimeFileUtils::BuildLocationFilePath(FileLocation::PERSISTENT);
    std::error_code error;
    // If the folder cannot be opened, the error code form yields an end iterator and the loop does
    // not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // Searching for the name anywhere is what catches both patterns: "N_customer_hair.png"
        // starts with it, while "MakeUpPersistent_N" has it at the end.
        if (entry.is_regular_file(error) && file.find(name) != std::string::npos) RuntimeFileUtils::DeleteFile(file, FileLocation::PERSISTENT);
    }
}

// ---------------------------------------------------------------------------------------------
// File and asset names

std::string Character::GetCharacterPersistenceFileName(const Character& in_character) { return PersistenceBase(in_character); }

std::string Character::GetHairTexturePersistenceFileName(const Character& in_character) {
    const std::string base = PersistenceBase(in_character);
    // The empty base is returned as it is; adding "_hair" would hide from callers that there is no
    // file.
    return base.empty() ? base : base + "_hair";
}

std::string Character::GetStubbleTexturePersistenceFileName(const Character& in_character) {
    const std::string base = PersistenceBase(in_character);
    return base.empty() ? base : base + "_stubble";
}

// Unlike the hair and stubble names, this one has the character at the end and no "_customer"
// suffix.
std::string Character::GetMakeUpTexturePersistenceFileName(const Character& in_character) {
    const std::string name = PersistenceName(in_character);
    return name.empty() ? name : "MakeUpPersistent_" + name;
}

std::string Character::GetNailsTexturePersistenceFileName(const Character& in_character) {
    const std::string name = PersistenceName(in_character);
    return name.empty() ? name : "NailsPersistent_" + name;
}

std::string Character::GetCharacterSourceFileName(Characters in_character) {
    const std::string name = CharacterUtils::CharacterToName(in_character);
    return name.empty() ? name : std::string(k_defaultPathPrefix) + name + std::string(k_defaultSuffix);
}

std::string Character::GetCharacterSelfieSourceFileName(Characters in_character) {
    // One character has a selfie template of her own; the rest share their default template.
    if (in_character == Characters::MORVELLA) return std::string(k_defaultPathPrefix) + "morvella_selfie";
    return GetCharacterSourceFileName(in_character);
}

std::string Character::GetHairSourceFileName(Characters in_character, int in_level) { return LevelAsset(in_character, in_level, "_hair"); }

std::string Character::GetStubbleSourceFileName(Characters in_character, int in_level) {
    return LevelAsset(in_character, in_level, "_stubble");
}

} // namespace game
