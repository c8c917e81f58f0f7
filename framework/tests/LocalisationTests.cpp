// Text keys to localised texts and fonts, by the device language.

#include "DataFixture.h"

#include "framework/data/LocalisationService.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/LocalisedFontResource.h"

#include <cstdlib>

namespace game::testing {
namespace {

class LocalisationTest : public DataTest {
protected:
    LocalisationTest() {
        // The English table has a key that the French one lacks, which lets a test tell a gap in a
        // table from a table that is missing.
        m_test.WriteData("Text/MasterText.English.json",
                         R"({"Version":1,"Text":{"TEXT_LOCK_EVENT":"Finish an event","TITLE_EXIT":"Leaving?"}})");
        m_test.WriteData("Text/MasterText.French.json", R"({"Version":1,"Text":{"TITLE_EXIT":"Tu pars ?"}})");
        // No font files are written for these names; the tests compare just the asset names of the
        // entries.
        m_test.WriteData("Fonts/FontSet.json", R"({"Version":1,"Default":"Regular","Fonts":{
            "Regular":{"AssetName":"Sans","MaterialName":"Sans"},"Bold":{"AssetName":"SansBold","MaterialName":"SansBold"}}})");
    }
    // Later tests in the process would otherwise start in this test's language.
    ~LocalisationTest() override { ::unsetenv("LC_ALL"); }

    LocalisationService& Start(const char* in_locale) {
        ::setenv("LC_ALL", in_locale, 1);
        // The first request creates the service, which then reads the locale, so the variable is
        // set before it. Data that a test replaces has to be written before Start as well.
        LocalisationService* service = GlobalDirector::Service<LocalisationService>();
        EXPECT_NE(service, nullptr);
        return *service;
    }
};

TEST_F(LocalisationTest, KeysAreUpperCasedAndMissingOnesSaySo) {
    LocalisationService& service = Start("en_GB.UTF-8");
    EXPECT_EQ(service.GetLanguageKey(), "English");
    EXPECT_EQ(service.GetLocalisedText("text_lock_event"), "Finish an event");
    EXPECT_EQ(service.GetLocalisedText("TEXT_NOT_THERE"), "MISSING_TEXT");
    // An empty key is treated like an unknown one.
    EXPECT_EQ(service.GetLocalisedText(""), "MISSING_TEXT");
}

TEST_F(LocalisationTest, TheDeviceLanguagePicksTheTableAndItsGapsSaySo) {
    LocalisationService& service = Start("fr_FR.UTF-8");
    EXPECT_EQ(service.GetLanguageKey(), "French");
    EXPECT_EQ(ResourceLevelSettings::GetInstance().LanguageTag(), "French");
    EXPECT_EQ(service.GetLocalisedText("TITLE_EXIT"), "Tu pars ?");
    // A key the French table lacks is not taken from the English one.
    EXPECT_EQ(service.GetLocalisedText("TEXT_LOCK_EVENT"), "MISSING_TEXT");
    // A language without a table reads the English one.
    service.ChangeLanguage("ja", "JP");
    // The key names the language asked for, although the texts come from the English table.
    EXPECT_EQ(service.GetLanguageKey(), "Japanese");
    EXPECT_EQ(service.GetLocalisedText("TITLE_EXIT"), "Leaving?");
}

TEST_F(LocalisationTest, NoMasterTextAtAll) {
    // There is no German table, and the English one it would fall back to cannot be read, so the
    // placeholder is what remains.
    m_test.WriteData("Text/MasterText.English.json", "not json");
    LocalisationService& service = Start("de_DE");
    EXPECT_EQ(service.GetLocalisedText("TITLE_EXIT"), "MISSING_TEXT");
}

TEST_F(LocalisationTest, FontTypesFallBackToTheDefault) {
    LocalisationService& service = Start("en_US");
    struct Case { const char* m_type; const char* m_asset; };
    // An empty or unknown type takes the entry named by Default, here Regular, and so gives Sans.
    const Case k_cases[] = {{"Bold", "SansBold"}, {"Regular", "Sans"}, {"", "Sans"}, {"Italic", "Sans"}};
    for (const Case& c : k_cases) {
        const LocalisedFont* font = service.GetLocalisedFont(c.m_type);
        ASSERT_NE(font, nullptr) << c.m_type;
        EXPECT_EQ(font->m_assetName, c.m_asset) << c.m_type;
    }
}

TEST_F(LocalisationTest, NoFontSetGivesNoFont) {
    // An array where an object is expected leaves no entries, and so no default to fall back to:
    // callers have to expect null.
    m_test.WriteData("Fonts/FontSet.json", "[]");
    EXPECT_EQ(Start("en_US").GetLocalisedFont("Bold"), nullptr);
}

} // namespace
} // namespace game::testing
