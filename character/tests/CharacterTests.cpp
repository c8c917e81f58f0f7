/*
 * Exercises the character record against real files: loading, saving, archiving, resetting and
 * deleting. A customer is read from her working file in the save folder; where that is absent or
 * unusable, the packaged template is loaded and written out as a new working copy. Archives are
 * read without that fallback, and brand records are read-only. The tests plant files, make one
 * call and then inspect the record, the folder and the log, because a failed call is expected to
 * leave the player's files in place.
 */
#include "character/model/CharacterUtils.h"
#include "character/tests/CharacterFixture.h"

#include "engine/core/Log.h"
#include "framework/data/JsonUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace game::testing {
namespace {

using CT = Character::CharacterType;

// Builds a record in memory through FromData, without touching a file. No parts are filled in, so
// hair, body and the rest start out null, which the reset test depends on.
std::shared_ptr<Character> Record(std::string_view in_char, std::string_view in_name, std::string_view in_type) {
    Character::Data data;
    data.Char = in_char;
    data.Name = in_name;
    data.Type = in_type;
    return Character::FromData(std::move(data), "test");
}

// The record has different values for Char and Name so that their use can be told apart: a
// CUSTOMER's files take the lower-case character, "morvella", while an ARCHIVED record's files
// take its name, "Mo".
TEST_F(CharacterTest, FileNamesFollowTheKindOfRecord) {
    struct Case {
        const char* m_type;
        const char* m_json, *m_hair, *m_stubble, *m_makeUp, *m_nails;
    };
    const Case k_cases[] = {
        {"CUSTOMER", "morvella_customer", "morvella_customer_hair", "morvella_customer_stubble", "MakeUpPersistent_morvella",
         "NailsPersistent_morvella"},
        {"ARCHIVED", "Mo", "Mo_hair", "Mo_stubble", "MakeUpPersistent_Mo", "NailsPersistent_Mo"},
        // A read-only record has no persistent files at all, nails included.
        {"BRAND_DEFAULT", "", "", "", "", ""},
    };
    for (const Case& c : k_cases) {
        const std::shared_ptr<Character> record = Record("MORVELLA", "Mo", c.m_type);
        ASSERT_NE(record, nullptr) << c.m_type;
        EXPECT_EQ(Character::GetCharacterPersistenceFileName(*record), c.m_json) << c.m_type;
        EXPECT_EQ(Character::GetHairTexturePersistenceFileName(*record), c.m_hair) << c.m_type;
        EXPECT_EQ(Character::GetStubbleTexturePersistenceFileName(*record), c.m_stubble) << c.m_type;
        EXPECT_EQ(Character::GetMakeUpTexturePersistenceFileName(*record), c.m_makeUp) << c.m_type;
        EXPECT_EQ(Character::GetNailsTexturePersistenceFileName(*record), c.m_nails) << c.m_type;
    }
    EXPECT_EQ(Character::GetCharacterSourceFileName(Characters::SYLPHINE), "Characters/sylphine_default");
    EXPECT_EQ(Character::GetCharacterSelfieSourceFileName(Characters::MORVELLA), "Characters/morvella_selfie");
    // ZENOBE has no selfie of her own in this scheme and gets her default template instead.
    EXPECT_EQ(Character::GetCharacterSelfieSourceFileName(Characters::ZENOBE), "Characters/zenobe_default");
    // The second argument picks the folder: 0 gives Med and 1 gives High.
    EXPECT_EQ(Character::GetHairSourceFileName(Characters::UMBRINE, 0), "Characters/Med/umbrine_default_hair");
    EXPECT_EQ(Character::GetStubbleSourceFileName(Characters::UMBRINE, 1), "Characters/High/umbrine_default_stubble");
}

TEST_F(CharacterTest, UtilityTablesAndUnsupportedValues) {
    EXPECT_EQ(CharacterUtils::CharacterToName(Characters::CORALIND), "coralind");
    EXPECT_EQ(CharacterUtils::CharacterToDefaultColourGradientName(Characters::SYLPHINE), "Magenta");
    // NONE still gets a colour here, whereas asking for its name below is an error that is logged
    // and answered with empty text.
    EXPECT_EQ(CharacterUtils::CharacterToDefaultColourGradientName(Characters::NONE), "Black");
    engine::ScopedLogCapture log;
    EXPECT_EQ(CharacterUtils::CharacterToName(Characters::NONE), "");
    EXPECT_TRUE(log.Contains("'NONE' is not a supported Character", engine::LogLevel::ERROR));
    // A value outside the enumerators has no name to print, so the message carries the number
    // itself.
    EXPECT_EQ(CharacterUtils::CharacterToDisplayName(static_cast<Characters>(42)), "");
    EXPECT_TRUE(log.Contains("'42' is not a supported Character", engine::LogLevel::ERROR));
}

// Covers both branches of loading a customer: with no working file the template is used and saved,
// and with one the saved file wins.
TEST_F(CharacterTest, FirstLoadWritesTheWorkingCopyAndTheSecondReadsIt) {
    std::shared_ptr<Character> first = Character::LoadCustomerCharacter(Characters::MORVELLA);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetType(), CT::CUSTOMER);
    const engine::Json saved = ReadSave("morvella_customer");
    // The template says BRAND_DEFAULT. A working copy has to be saved as CUSTOMER, or it would
    // load as read-only and refuse to save.
    EXPECT_EQ(saved["Type"], "CUSTOMER");
    EXPECT_EQ(saved["BodyData"]["Clothing"][0], "dress_a");
    // A part that is null in the template stays null in the file and does not become an empty
    // object.
    EXPECT_TRUE(saved["HandData"].is_null());

    // The template has 0 here, so reading 4 back shows that the second load came from the working
    // file.
    first->SetCustomerNumber(4);
    ASSERT_TRUE(first->Save());
    const std::string text = ReadSaveText("morvella_customer.json");
    std::shared_ptr<Character> second = Character::LoadCustomerCharacter(Characters::MORVELLA);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCustomerNumber(), 4);
    ASSERT_NE(second->BodyData, nullptr);
    EXPECT_EQ(second->BodyData->Clothing, std::vector<std::string>{"dress_a"});
    // Loading an existing working copy must leave its text as it was, byte for byte.
    EXPECT_EQ(ReadSaveText("morvella_customer.json"), text);
}

TEST_F(CharacterTest, EveryRecordSurvivesARoundTrip) {
    // Spells out the fields down to the nulls, because saving writes those too and the comparison
    // is exact. It lists five nails, since a shorter list would be filled up on loading and no
    // longer match. The fractions, such as -1.25 and 0.875, are exact in binary, so storing them
    // as floats does not alter them.
    const std::string file =
        R"({"Char":"LUPETTA","Name":"lupetta","Type":"CUSTOMER","CustomerNumber":7,)"
        R"("HairData":{"Roots":{"3":{"Name":"Root3","PosX":0.5,"PosY":-1.25,"PosZ":0.0,"RotX":0.0,"RotY":0.0,"RotZ":0.0,"RotW":1.0,)"
        R"("HairTexture":"","HairIndex":3,"StyleAtlas":"","MirrorIndex":-1,"HairSide":1.0,"StrandType":2,"HairLayer":"","LayerIndex":8,)"
        R"("Length":12.0,"MaxLength":20.0,"MinCutLength":2.0,"SegmentResolutionModifier":1.0,"WidthMultiplier":1.5,"SortingOrder":10,)"
        R"("PegAngles":[10.0,20.0],"FlexAngles":null,"CreationAngle":180.0,)"
        R"("Strand":{"Segments":[{"Length":1.5,"State":0,"Angle":175.0},{"Length":1.5,"State":3,"Angle":182.5}],)"
        R"("StrandTex":{"RootStyle":1,"EndStyle":2,"Length":64,"PatternOffset":3,"WidthsBase64":"AACAPw=="},)"
        R"("PegAngles":null,"FlexAngles":[5.0],"RestingOnPeg":true},)"
        R"("TextureMode":"H_MIRRORED","ShapeCurve":{"offset":0.25,"frequency":2.0,"scale":0.5}}},)"
        R"("RootClippersStored":true,"InnerRootClipperOrigin":{"x":0.5,"y":1.0},"InnerRootClipperRadius":2.0,)"
        R"("InnerRootClipperScale":{"x":1.0,"y":1.5},"InnerRootClipperDivergence":0.25,"OuterRootClipperOrigin":{"x":0.0,"y":-0.5},)"
        R"("OuterRootClipperRadius":3.0,"OuterRootClipperScale":{"x":2.0,"y":1.0},"LockedHairStiffnessAtRoot":0.5,)"
        R"("LockedHairStiffnessAttenuation":0.75,"LockedHairVelocityDamping":0.875},)"
        R"("BodyData":{"Clothing":["top_1","skirt_2"]},"MakeUpData":{"MakeUp":["lens_blue"]},)"
        R"("HandData":{"Rings":{"index_ring_slot":"ring_star"}},)"
        R"("NailsData":{"Nails":[{"Shape":"round","Tip":"french","Attachments":null},{"Shape":"square","Tip":"","Attachments":)"
        R"({"accessories":[],"stickers":[{"name":"heart","atlas":"NailStickers","sortingOrder":2,"attachmentType":"OTHER",)"
        R"("positionOffset":{"x":0.5,"y":0.25,"z":0.0},"rotationOffset":{"x":0.0,"y":0.0,"z":0.0,"w":1.0,)"
        R"("eulerAngles":{"x":0.0,"y":0.0,"z":0.0}},"scaleOffset":{"x":1.0,"y":1.0,"z":1.0},"boneName":null,)"
        R"("strandIndex":0,"strandLength":0.0}]}},)"
        R"({"Shape":"","Tip":"","Attachments":null},{"Shape":"","Tip":"","Attachments":null},{"Shape":"","Tip":"","Attachments":null}]},)"
        R"("AttachmentsData":{"accessories":[{"name":"bow","atlas":null,"sortingOrder":0,"attachmentType":"HAIR",)"
        R"("positionOffset":{"x":0.0,"y":0.0,"z":0.0},"rotationOffset":{"x":0.0,"y":0.0,"z":0.0,"w":1.0,)"
        R"("eulerAngles":{"x":0.0,"y":0.0,"z":0.0}},"scaleOffset":{"x":1.0,"y":1.0,"z":1.0},"boneName":null,)"
        R"("strandIndex":3,"strandLength":4.5}],"stickers":[{"name":"star","atlas":"MakeUpStickers","sortingOrder":1,)"
        R"("attachmentType":"BONE","positionOffset":{"x":1.0,"y":2.0,"z":0.0},"rotationOffset":{"x":0.0,"y":0.0,"z":0.0,"w":1.0,)"
        R"("eulerAngles":{"x":0.0,"y":0.0,"z":0.0}},"scaleOffset":{"x":0.5,"y":0.5,"z":1.0},"boneName":"head",)"
        R"("strandIndex":0,"strandLength":0.0}]}})";
    WriteSavePlain("lupetta_customer.json", file);
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(Characters::LUPETTA);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->AttachmentsData, nullptr);
    EXPECT_EQ(record->AttachmentsData->stickers[0].boneName, "head");
    ASSERT_TRUE(Character::SaveCharacter(*record));
    // Compared as parsed JSON, so spacing does not matter, while a field that is lost, added or
    // changed does. A new field in the record has to be added to the text above.
    EXPECT_EQ(ReadSave("lupetta_customer"), engine::Json::parse(file));
}

// An archive keeps who she was and her hair, and drops the other parts to null. Her hair image
// goes along under the archive's name.
TEST_F(CharacterTest, ArchiveKeepsTheHairAndTakesTheHairImage) {
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(Characters::MORVELLA);
    ASSERT_NE(record, nullptr);
    record->SetCustomerNumber(2);
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(std::string_view("png"), "morvella_customer_hair.png", FileLocation::PERSISTENT));
    // The name is given without an extension, and the files follow from it: Archive3.json for the
    // record and Archive3_hair.png for the image.
    ASSERT_TRUE(Character::ArchiveCharacter("Archive3", *record));
    const engine::Json archive = ReadSave("Archive3");
    EXPECT_EQ(archive["Char"], "MORVELLA");
    // The file keeps the CUSTOMER type, so the type stored in it does not show that it is an
    // archive.
    EXPECT_EQ(archive["Type"], "CUSTOMER");
    EXPECT_EQ(archive["CustomerNumber"], 2);
    EXPECT_TRUE(archive["HairData"].is_object());
    for (const char* cleared : {"BodyData", "MakeUpData", "HandData", "NailsData", "AttachmentsData"}) {
        EXPECT_TRUE(archive[cleared].is_null()) << cleared;
    }
    EXPECT_EQ(ReadSaveText("Archive3_hair.png"), "png");
    // The image is moved, not copied, so the next visit does not start with the hair of the last
    // one.
    EXPECT_FALSE(SaveExists("morvella_customer_hair.png"));
    std::shared_ptr<Character> loaded = Character::LoadArchiveCharacter("Archive3");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->BodyData, nullptr);
    // A missing archive gives null. There is no template to fall back on, unlike with a customer.
    EXPECT_EQ(Character::LoadArchiveCharacter("Archive4"), nullptr);
}

// Files are picked by the character's name within the file name. Archives carry a slot number
// instead, so they survive even when they hold the same character.
TEST_F(CharacterTest, DeleteTakesEveryFileNamedAfterTheCharacterOnly) {
    for (const char* file : {"morvella_customer.json", "morvella_customer_hair.png", "MakeUpPersistent_morvella.png",
                             "NailsPersistent_morvellamorvella.png", "Archive0.json", "Archive0_hair.png", "seamora_customer.json"}) {
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(std::string_view("x"), file, FileLocation::PERSISTENT)) << file;
    }
    Character::DeleteCharacter(Characters::MORVELLA);
    for (const char* gone : {"morvella_customer.json", "morvella_customer_hair.png", "MakeUpPersistent_morvella.png",
                             "NailsPersistent_morvellamorvella.png"}) {
        EXPECT_FALSE(SaveExists(gone)) << gone;
    }
    for (const char* kept : {"Archive0.json", "Archive0_hair.png", "seamora_customer.json"}) EXPECT_TRUE(SaveExists(kept)) << kept;
}

// The flags choose which parts are taken again from the packaged template. The record is changed
// in memory alone, and saving it is left to the caller.
TEST_F(CharacterTest, ResetTakesTheFlaggedRecordsFromTheTemplate) {
    std::shared_ptr<Character> record = Record("ZENOBE", "zenobe", "CUSTOMER");
    ASSERT_NE(record, nullptr);
    record->BodyData = std::make_shared<CharacterBodyData>(CharacterBodyData{{"mine"}});
    record->HandData = std::make_shared<CharacterHandData>();
    // With no flag set there is nothing to do, and the answer is false.
    EXPECT_FALSE(record->Reset(0));
    // With just the nails flag, the changed clothing stays and the hair is still null, so a flag
    // does not spill over onto other parts.
    EXPECT_TRUE(record->Reset(Character::k_saveNailsFlag));
    EXPECT_EQ(record->BodyData->Clothing, std::vector<std::string>{"mine"});
    EXPECT_EQ(record->HairData, nullptr);

    EXPECT_TRUE(record->Reset(Character::k_saveAll));
    ASSERT_NE(record->HairData, nullptr);
    EXPECT_EQ(record->BodyData->Clothing, std::vector<std::string>{"dress_a"});
    EXPECT_NE(record->HandData, nullptr);  // rings are not reset
    // Reset must not write: until the caller saves, the file on disk keeps the state from before.
    EXPECT_FALSE(SaveExists("zenobe_customer.json"));
}

// Saving and archiving both have to refuse a brand record before they change anything, in the
// record as well as on disk.
TEST_F(CharacterTest, ReadOnlyRecordsWriteNothing) {
    std::shared_ptr<Character> brand = Character::LoadBrandDefaultCharacter(Characters::RAVINIA);
    ASSERT_NE(brand, nullptr);
    EXPECT_TRUE(brand->IsReadOnly());
    EXPECT_FALSE(brand->Save());
    EXPECT_FALSE(Character::ArchiveCharacter("Archive1", *brand));
    EXPECT_NE(brand->BodyData, nullptr);  // not cleared for an archive it cannot join
    // An empty folder also shows that loading a brand record makes no working copy, which loading
    // a customer does.
    EXPECT_TRUE(RuntimeFileUtils::GetAllFiles(SaveFolder().string()).empty());
}

// A damaged file must not stop the game or be lost: its text is set aside under ".bad" and the
// customer starts again from her template.
TEST_F(CharacterTest, AFileThatIsNoCharacterIsKeptAsideAndReplaced) {
    struct Case { const char* m_text; };
    // Four ways to fail: text that does not parse, an unknown character, an unknown type and a
    // missing type. The last three are valid JSON, so parsing alone would let them through.
    const Case k_cases[] = {{"{not json"}, {R"({"Char":"NOBODY","Name":"x","Type":"CUSTOMER"})"},
                            {R"({"Char":"SEAMORA","Name":"x","Type":"VISITOR"})"}, {R"({"Char":"SEAMORA","Name":"x"})"}};
    for (const Case& c : k_cases) {
        // Removed so that the ".bad" file found below belongs to this case and not to the one
        // before.
        std::filesystem::remove(SaveFolder() / "seamora_customer.json.bad");
        WriteSavePlain("seamora_customer.json", c.m_text);
        engine::ScopedLogCapture log;
        std::shared_ptr<Character> record = Character::LoadCustomerCharacter(Characters::SEAMORA);
        ASSERT_NE(record, nullptr) << c.m_text;
        EXPECT_EQ(record->GetType(), CT::CUSTOMER);
        EXPECT_EQ(ReadSave("seamora_customer")["Char"], "SEAMORA") << c.m_text;
        // The text set aside is the original, unchanged, so nothing the player had is thrown away.
        EXPECT_EQ(ReadSaveText("seamora_customer.json.bad"), c.m_text);
        EXPECT_GT(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 0) << c.m_text;

        WriteSavePlain("Archive5.json", c.m_text);
        // The same text in an archive gives null, as there is no template that could replace a
        // past visit.
        EXPECT_EQ(Character::LoadArchiveCharacter("Archive5"), nullptr) << c.m_text;
        std::filesystem::remove(SaveFolder() / "Archive5.json.bad");
    }
}

TEST_F(CharacterTest, FailedWritesAreAnsweredAndLogged) {
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(Characters::UMBRINE);
    ASSERT_NE(record, nullptr);
    // Loading has just written this file. A folder takes its place, and a folder takes the
    // archive's name as well, so neither write can put a file there.
    std::filesystem::remove(SaveFolder() / "umbrine_customer.json");
    std::filesystem::create_directory(SaveFolder() / "umbrine_customer.json");
    std::filesystem::create_directory(SaveFolder() / "Archive2.json");
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(std::string_view("png"), "umbrine_customer_hair.png", FileLocation::PERSISTENT));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(record->Save());
    EXPECT_TRUE(log.Contains("Character::SaveCharacter", engine::LogLevel::ERROR)) << log.GetText();
    EXPECT_FALSE(Character::ArchiveCharacter("Archive2", *record));
    EXPECT_TRUE(log.Contains("Character::ArchiveCharacter", engine::LogLevel::ERROR));
    // The image may leave its working name only once the archive record is written. If it went
    // first, a failed archive would part the hair image from the record it belongs to.
    EXPECT_TRUE(SaveExists("umbrine_customer_hair.png"));
}

TEST_F(CharacterTest, ADamagedTemplateLoadsNoCustomer) {
    engine::ScopedLogCapture log;
    // Overwrites the good template that the fixture packaged, leaving the customer with neither a
    // working file nor a usable template.
    WritePackaged("Characters/coralind_default", "{damaged");
    EXPECT_EQ(Character::LoadCustomerCharacter(Characters::CORALIND), nullptr);
    // A failed load must leave no working copy behind, or the next load would take that file for
    // her saved state.
    EXPECT_FALSE(SaveExists("coralind_customer.json"));
    EXPECT_EQ(Character::LoadCustomerCharacter(Characters::NONE), nullptr);
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// The templates as the game ships them: every character loads, read-only, under her own name.
TEST_F(CharacterTest, PackagedTemplatesLoadWithoutComplaint) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    // An ASSERT is possible here, unlike in a constructor, and keeps the null pointer from being
    // turned into a string below.
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    engine::ScopedLogCapture log;
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const auto character = static_cast<Characters>(i);
        const std::string source = Character::GetCharacterSourceFileName(character);
        std::ifstream file(std::string(data) + "/" + source + ".json");
        // Replaces the fixture's small template with the shipped one under the same name. A file
        // that cannot be opened gives empty text, so the failure appears at the load that follows.
        WritePackaged(source, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        std::shared_ptr<Character> brand = Character::LoadBrandDefaultCharacter(character);
        ASSERT_NE(brand, nullptr) << source;
        EXPECT_EQ(brand->GetChar(), character) << source;
        EXPECT_TRUE(brand->IsReadOnly()) << source;
        EXPECT_EQ(brand->GetName(), CharacterUtils::CharacterToName(character)) << source;
    }
    std::ifstream selfie(std::string(data) + "/Characters/morvella_selfie.json");
    // The fixture writes no selfie template, so this one has to be copied before it can be loaded.
    WritePackaged("Characters/morvella_selfie", std::string(std::istreambuf_iterator<char>(selfie), std::istreambuf_iterator<char>()));
    EXPECT_NE(Character::LoadBrandSelfieCharacter(Characters::MORVELLA), nullptr);
    // Loading can succeed and still complain, so the shipped files are held to a log without
    // warnings or errors.
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 0) << log.GetText();
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// Code that indexes the nails by finger needs five entries, so a shorter saved list is filled up
// on loading: two nails become five, with blank ones at indexes 2 to 4.
TEST_F(CharacterTest, AHandAlwaysHasFiveNails) {
    // The second nail leaves out its Tip and both leave out Attachments, so missing fields inside
    // a nail must not make the record fail to load.
    WriteSavePlain("zenobe_customer.json",
                   R"({"Char":"ZENOBE","Name":"zenobe","Type":"CUSTOMER","NailsData":{"Nails":[{"Shape":"round","Tip":"french"},{"Shape":"square"}]}})");
    engine::ScopedLogCapture log;
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(Characters::ZENOBE);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->NailsData, nullptr);
    ASSERT_EQ(record->NailsData->Nails.size(), CharacterNailsData::k_nailCount);
    EXPECT_EQ(record->NailsData->Nails[1].Shape, "square");  // what she had stays
    EXPECT_EQ(record->NailsData->Nails[4].Shape, "");
    // The filling up is logged with the number found in the file, so a short list does not pass
    // unnoticed.
    EXPECT_TRUE(log.Contains("holds 2 nails", engine::LogLevel::WARNING)) << log.GetText();
    EXPECT_EQ(record->AttachmentsData, nullptr);  // a missing record is none
}

} // namespace
} // namespace game::testing
