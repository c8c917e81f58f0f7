/*
 * Writes a small default template for each of eight characters into the packaged files, then
 * installs the character module into the inherited test world. Derived tests load those templates
 * and use the two text helpers to plant or read raw save files. The templates share one outfit,
 * "dress_a", and hold null hand and nail data, which the tests count on.
 */
#pragma once
// A test world with the character templates packaged and the character store installed.

#include "character/CharacterInstall.h"
#include "character/model/Character.h"
#include "progress/tests/ProgressFixture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace game::testing {

class CharacterTest : public ProgressTest {
protected:
    CharacterTest() {
        for (std::string_view name : {"sylphine", "ravinia", "zenobe", "morvella", "seamora", "coralind", "lupetta", "umbrine"}) {
            std::string upper(name);
            // Holds for lower-case ASCII letters alone: 's' - 'a' + 'A' is 'S', so "sylphine"
            // gives the key "SYLPHINE".
            for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
            WritePackaged("Characters/" + std::string(name) + "_default",
                          R"({"Char":")" + upper + R"(","Name":")" + std::string(name) +
                              R"(","Type":"BRAND_DEFAULT","CustomerNumber":0,"HairData":{"Roots":{},"RootClippersStored":true},)"
                              R"("BodyData":{"Clothing":["dress_a"]},"MakeUpData":{"MakeUp":[]},"HandData":null,"NailsData":null,)"
                              R"("AttachmentsData":{"accessories":[],"stickers":[]}})");
        }
        InstallCharacter(m_world.GetWorld());
    }
    // A failed write ends this helper but not the calling test, because ASSERT_TRUE returns from
    // the function it stands in.
    void WriteSavePlain(std::string_view in_file, std::string_view in_text) {
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(in_text, in_file, FileLocation::PERSISTENT));
    }
    // A failed read comes back as empty text, so it looks the same as an empty file.
    std::string ReadSaveText(std::string_view in_file) {
        return RuntimeFileUtils::ReadFromFile(in_file, FileLocation::PERSISTENT).value_or("");
    }
};

} // namespace game::testing
