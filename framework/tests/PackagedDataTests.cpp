// The packaged texts, font set and inventory limits read as the game reads them.

#include "framework/data/InventoryMetadata.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/LocalisationLanguages.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/LocalisedTextResource.h"

#include "engine/core/World.h"
#include "engine/io/Roots.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game::tests {
namespace {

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
