// The packaged texts, font set and inventory limits read as the game reads them.

#include "framework/data/InventoryMetadata.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/LocalisationLanguages.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/LocalisedTextResource.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/TaggedResourceLoadService.h"

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/Roots.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game::tests {
namespace {

// The code points of well-formed UTF-8 (the tables are checked to be so when read).
std::vector<char32_t> CodePoints(std::string_view in_text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < in_text.size();) {
        const auto lead = static_cast<unsigned char>(in_text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < in_text.size(); ++k) code = (code << 6) | (in_text[i + k] & 0x3F);
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class PackagedDataTest : public ::testing::Test {
protected:
    // A World over the built data tree (saves in a temporary folder).
    engine::World m_world{engine::WorldSettings{
        engine::Roots::Under(std::filesystem::temp_directory_path() / "makeover-packaged-data", std::getenv("MAKEOVER_DATA_DIR")),
        nullptr}};
};

// A key a table lacks would show "MISSING_TEXT" to the player: every table holds exactly the
// English keys.
TEST_F(PackagedDataTest, EveryChosenLanguageHasACompleteTable) {
    const std::optional<LocalisedTextResource> english = JsonUtils::ParseJsonFileFromAsset<LocalisedTextResource>("Text/MasterText.English");
    ASSERT_TRUE(english);
    for (const char* key : {"TITLE_EXIT", "BODY_EXIT", "TITLE_RETURN_TO_LOBBY", "BODY_RETURN_TO_LOBBY", "LABEL_CURRENCY",
                            "TEXT_ITEM_REWARD", "TEXT_LOCK_EVENT", "TEXT_CHARACTER_MORVE", "TEXT_CHARACTER_UMBRINE_SHORT"}) {
        EXPECT_NE(english->Find(key), nullptr) << key;
    }
    for (const LocalisationLanguages::LanguageEntry& entry : LocalisationLanguages::k_supportedLanguages()) {
        for (const char* region : {"BR", ""}) {
            const std::string_view word = LocalisationLanguages::BuildLanguageKey(entry.m_code, region);
            const std::optional<LocalisedTextResource> table =
                JsonUtils::ParseJsonFileFromAsset<LocalisedTextResource>("Text/MasterText." + std::string(word));
            ASSERT_TRUE(table) << word;
            for (const auto& [key, text] : table->m_text) EXPECT_NE(english->Find(key), nullptr) << word << " " << key;
            for (const auto& [key, text] : english->m_text) EXPECT_NE(table->Find(key), nullptr) << word << " lacks " << key;
        }
    }
}

// Every character of every text has a glyph in the fonts of the font set that the language
// loads (its own variant, else the bare set), through the default font for what a face lacks.
TEST_F(PackagedDataTest, TheFontSetOfEachLanguageDrawsAllItsTexts) {
    for (const LocalisationLanguages::LanguageEntry& entry : LocalisationLanguages::k_supportedLanguages()) {
        const std::string language(LocalisationLanguages::BuildLanguageKey(entry.m_code, ""));
        ResourceLevelSettings::GetInstance().SetLanguage(language);
        TaggedResourceLoadService loader;
        const std::shared_ptr<LocalisedFontResource> fonts = loader.LoadLocalisedFont("Fonts/FontSet");
        ASSERT_NE(fonts, nullptr) << language;
        const std::optional<LocalisedTextResource> table =
            JsonUtils::ParseJsonFileFromAsset<LocalisedTextResource>("Text/MasterText." + language);
        ASSERT_TRUE(table) << language;
        for (const char* type : {"Regular", "Bold"}) {
            const std::shared_ptr<engine::Font>& font = fonts->GetFont(type).GetTMPFontAsset();
            ASSERT_NE(font, nullptr) << language << " " << type;
            int missing = 0;
            for (const auto& [key, text] : table->m_text) {
                for (const char32_t c : CodePoints(text)) {
                    if (c == U'\n' || font->HasGlyph(c) || ++missing > 3) continue;
                    ADD_FAILURE() << language << " " << type << " " << key << " lacks U+" << std::hex << static_cast<uint32_t>(c);
                }
            }
        }
    }
    // A Latin letter inside a Japanese text is the default font's glyph, not the missing-glyph box.
    engine::Resources& resources = m_world.GetResources();
    const std::shared_ptr<engine::Font> cjk = resources.Load<engine::Font>("Fonts/DroidSansFallbackFull");
    const std::shared_ptr<engine::Font> latin = resources.Load<engine::Font>(engine::Text::k_defaultFont);
    ASSERT_TRUE(cjk && latin);
    EXPECT_FALSE(cjk->HasGlyph(U'\x10FFFD'));
    for (const char32_t c : {U'A', U'7'}) {
        const engine::Glyph& borrowed = cjk->GetGlyph(c, 32, engine::FontStyle::NORMAL);
        const engine::Glyph& own = latin->GetGlyph(c, 32, engine::FontStyle::NORMAL);
        EXPECT_TRUE(borrowed.m_valid && borrowed.m_size.x > 0.0f);
        EXPECT_EQ(borrowed.m_size, own.m_size);
        EXPECT_EQ(borrowed.m_advance, own.m_advance);
    }
    EXPECT_GT(cjk->GetGlyph(U'\u3042', 32, engine::FontStyle::NORMAL).m_size.x, 0.0f);  // hiragana a
}

TEST_F(PackagedDataTest, FontSetAndInventoryLimits) {
    std::optional<LocalisedFontResource> fonts = JsonUtils::ParseJsonFileFromAsset<LocalisedFontResource>("Fonts/FontSet");
    ASSERT_TRUE(fonts);
    for (const char* type : {"", "Regular", "Bold"}) {
        EXPECT_NE(fonts->GetFont(type).GetTMPFontAsset(), nullptr) << type;
    }
    InventoryMetadata::Load();
    EXPECT_GT(InventoryMetadata::GetMaxAmount(InventoryItemType::CURRENCY), 0);
    EXPECT_GE(InventoryMetadata::GetStartingAmount(InventoryItemType::CURRENCY), 0);
}

} // namespace
} // namespace game::tests
