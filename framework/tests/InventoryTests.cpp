// The player's amounts: packaged limits, the saved file and the all-or-nothing rules.

#include "framework/data/InventoryMetadata.h"
#include "framework/data/InventoryStorage.h"
#include "framework/data/RuntimeFileUtils.h"

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>

namespace game::tests {
namespace {

constexpr InventoryItemType k_coins = InventoryItemType::CURRENCY;

class InventoryTest : public ::testing::Test {
protected:
    void WriteMetadata(std::string_view in_json) {
        m_world.WriteData("Metadata/Inventory.json", in_json);
        InventoryMetadata::Load();
    }
    engine::testing::TestWorld m_world;
};

TEST_F(InventoryTest, MetadataGivesStartingAmountAndLimit) {
    struct Case { const char* m_json; int m_start; int m_max; };
    const Case k_cases[] = {
        {R"({"Data":{"CURRENCY":{"StartingAmount":50,"MaximumAmount":999}}})", 50, 999},
        {R"({"Data":{"CURRENCY":{"StartingAmount":5}}})", 5, INT_MAX},
        {R"({"Data":{"GEMS":{"StartingAmount":5}}})", 0, INT_MAX},
        {R"({"Data":"broken"})", 0, INT_MAX},
    };
    for (const Case& c : k_cases) {
        engine::ScopedLogCapture log;
        WriteMetadata(c.m_json);
        EXPECT_EQ(InventoryMetadata::GetStartingAmount(k_coins), c.m_start) << c.m_json;
        EXPECT_EQ(InventoryMetadata::GetMaxAmount(k_coins), c.m_max) << c.m_json;
        EXPECT_EQ(InventoryStorage(true, "").GetAmount(k_coins), c.m_start) << c.m_json;
        EXPECT_EQ(InventoryStorage(false, "").GetAmount(k_coins), 0) << c.m_json;
    }
}

TEST_F(InventoryTest, SavedFileIsPlainAndLoadsAboveTheMaximum) {
    WriteMetadata(R"({"Data":{"CURRENCY":{"StartingAmount":50,"MaximumAmount":999}}})");
    InventoryStorage storage(true, "Player");
    storage.AddItem(k_coins, 70);
    ASSERT_TRUE(storage.Save());
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("Player.json", RuntimeFileUtils::Location::PERSISTENT),
              R"({"m_amounts":{"CURRENCY":120}})");

    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(R"({"m_amounts":{"CURRENCY":1200,"GEMS":3}})", "Player.json",
                                             RuntimeFileUtils::Location::PERSISTENT));
    InventoryStorage loaded(true, "Player");
    loaded.Load();
    EXPECT_EQ(loaded.GetAmount(k_coins), 1200);
    EXPECT_EQ(loaded.GetSpace(k_coins), 0);

    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(R"({"m_amounts":{}})", "Player.json", RuntimeFileUtils::Location::PERSISTENT));
    loaded.Load();
    EXPECT_EQ(loaded.GetAmount(k_coins), 50);
}

TEST_F(InventoryTest, SpaceNeverOverflows) {
    InventoryStorage storage(false, "");
    storage.RemoveItem(k_coins, 5);
    EXPECT_EQ(storage.GetAmount(k_coins), -5);
    EXPECT_EQ(storage.GetSpace(k_coins), INT_MAX);
    storage.AddItem(k_coins, INT_MAX);
    storage.AddItem(k_coins, INT_MAX);
    EXPECT_EQ(storage.GetAmount(k_coins), INT_MAX);
}

} // namespace
} // namespace game::tests
