// The player's amounts: packaged limits, the saved file and the all-or-nothing rules.

#include "framework/data/InventoryMetadata.h"
#include "framework/data/InventoryService.h"
#include "framework/data/InventoryStorage.h"
#include "framework/data/PlayerInventoryTransactionService.h"
#include "framework/data/RuntimeFileUtils.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <gtest/gtest.h>

#include <climits>

namespace game::tests {
namespace {

constexpr InventoryItemType k_coins = InventoryItemType::CURRENCY;

// A world without a director: these tests build storages directly and load the metadata
// themselves.
class InventoryTest : public ::testing::Test {
protected:
    // The metadata is read through static getters that answer from the last load, so each new file
    // has to be loaded before it counts.
    void WriteMetadata(std::string_view in_json) {
        m_world.WriteData("Metadata/Inventory.json", in_json);
        InventoryMetadata::Load();
    }
    engine::testing::TestWorld m_world;
};

TEST_F(InventoryTest, MetadataGivesStartingAmountAndLimit) {
    struct Case { const char* m_json; int m_start; int m_max; };
    // What the file leaves out falls back: without a MaximumAmount the limit is INT_MAX, and
    // without a CURRENCY entry, or with a Data that is no object, the amount is 0 as well.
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
        // The first argument decides whether a storage begins with the packaged starting amounts
        // or with nothing.
        EXPECT_EQ(InventoryStorage(true, "").GetAmount(k_coins), c.m_start) << c.m_json;
        EXPECT_EQ(InventoryStorage(false, "").GetAmount(k_coins), 0) << c.m_json;
    }
}

TEST_F(InventoryTest, SavedFileIsPlainAndLoadsAboveTheMaximum) {
    WriteMetadata(R"({"Data":{"CURRENCY":{"StartingAmount":50,"MaximumAmount":999}}})");
    InventoryStorage storage(true, "Player");
    storage.AddItem(k_coins, 70);
    ASSERT_TRUE(storage.Save());
    // 50 to start with plus the 70 added, written under the type's name.
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile("Player.json", RuntimeFileUtils::Location::PERSISTENT),
              R"({"m_amounts":{"CURRENCY":120}})");

    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(R"({"m_amounts":{"CURRENCY":1200,"GEMS":3}})", "Player.json",
                                             RuntimeFileUtils::Location::PERSISTENT));
    InventoryStorage loaded(true, "Player");
    loaded.Load();
    // Loading keeps an amount above the limit of 999 instead of cutting it down, so the player
    // loses nothing when a limit is lowered.
    EXPECT_EQ(loaded.GetAmount(k_coins), 1200);
    // Space stops at 0; the plain difference would be 999 - 1200 = -201.
    EXPECT_EQ(loaded.GetSpace(k_coins), 0);

    // A type that the file lacks gets its starting amount again, not the 1200 held before the
    // load.
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(R"({"m_amounts":{}})", "Player.json", RuntimeFileUtils::Location::PERSISTENT));
    loaded.Load();
    EXPECT_EQ(loaded.GetAmount(k_coins), 50);
}

TEST_F(InventoryTest, SpaceNeverOverflows) {
    InventoryStorage storage(false, "");
    // A bare storage may go below zero, unlike the player inventory, which stops at 0.
    storage.RemoveItem(k_coins, 5);
    EXPECT_EQ(storage.GetAmount(k_coins), -5);
    // INT_MAX - (-5) does not fit an int, so the space is capped.
    EXPECT_EQ(storage.GetSpace(k_coins), INT_MAX);
    // The first addition gives INT_MAX - 5, which fits; the second would overflow and stops at
    // INT_MAX.
    storage.AddItem(k_coins, INT_MAX);
    storage.AddItem(k_coins, INT_MAX);
    EXPECT_EQ(storage.GetAmount(k_coins), INT_MAX);
}

// A global director with the player inventory and, after it, the transaction service.
class InventoryDirector final : public GlobalDirector {
protected:
    // The base adds its own services first. The transaction service changes the amounts of the
    // player inventory, so it is registered after it.
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<PlayerInventory>();
        m_serviceProvider->RegisterService<PlayerInventoryTransactionService>();
    }
};

class PlayerInventoryTest : public InventoryTest {
protected:
    // All of this has to be in place before a test asks for a service, since the first such
    // question creates the director, here of the registered InventoryDirector type.
    PlayerInventoryTest() {
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        m_world->GetComponentRegistry().Register<InventoryDirector>("InventoryDirector");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "InventoryDirector"}]})");
        m_world.WriteData("Metadata/Inventory.json", R"({"Data":{"CURRENCY":{"StartingAmount":50,"MaximumAmount":999}}})");
    }
    // Starts the global director (which reads the metadata and the saved file) and holds 'in_held'.
    void Start(int in_held) {
        m_inventory = GlobalDirector::Service<PlayerInventory>();
        m_transactions = GlobalDirector::Service<PlayerInventoryTransactionService>();
        ASSERT_NE(m_inventory, nullptr);
        ASSERT_NE(m_transactions, nullptr);
        // Clears what the packaged data or an earlier case left, so Start can be called again
        // within one test. AddItem still keeps to the limit, so at most 999 can be held.
        m_inventory->RemoveItem(k_coins, m_inventory->GetAmount(k_coins));
        m_inventory->AddItem(k_coins, in_held);
    }
    // Holds no value while the file does not exist, which is how a test sees that nothing was
    // saved.
    std::optional<std::string> SavedFile() const {
        return RuntimeFileUtils::ReadFromFile("Player.json", RuntimeFileUtils::Location::PERSISTENT);
    }

    engine::ScopedLogCapture m_log;
    PlayerInventory* m_inventory = nullptr;
    PlayerInventoryTransactionService* m_transactions = nullptr;
};

TEST_F(PlayerInventoryTest, StartsWithThePackagedAmountAndKeepsToTheLimit) {
    // Fetched directly, because Start would replace the packaged 50.
    m_inventory = GlobalDirector::Service<PlayerInventory>();
    ASSERT_NE(m_inventory, nullptr);
    EXPECT_EQ(m_inventory->GetAmount(k_coins), 50);

    // m_added and m_removed are what the calls return: the amount that really moved, not the
    // amount asked for.
    struct Case { int m_held; int m_add; int m_remove; int m_added; int m_removed; int m_after; };
    // From 990 only 9 of 20 fit below 999; from 30 only 30 of 50 can be taken.
    const Case k_cases[] = {
        {990, 20, 0, 9, 0, 999},
        {30, 0, 50, 0, 30, 0},
        {30, 0, 10, 0, 10, 20},
        {10, -5, -5, 0, 0, 10},  // negative amounts change nothing
    };
    for (const Case& c : k_cases) {
        Start(c.m_held);
        EXPECT_EQ(m_inventory->AddItem(k_coins, c.m_add), c.m_added) << c.m_held;
        EXPECT_EQ(m_inventory->RemoveItem(k_coins, c.m_remove), c.m_removed) << c.m_held;
        EXPECT_EQ(m_inventory->GetAmount(k_coins), c.m_after) << c.m_held;
    }
    Start(30);
    // A price equal to the amount held is affordable.
    EXPECT_TRUE(m_inventory->CanAfford(30, k_coins));
    m_inventory->RemoveItem(k_coins, 50);
    EXPECT_FALSE(m_inventory->CanAfford(30, k_coins));
}

TEST_F(PlayerInventoryTest, MergingDifferences) {
    Start(15);
    DiffInventory diff;
    // A difference may be negative, since it stands for a change and not for a holding.
    diff.RemoveItem(k_coins, 20);
    EXPECT_EQ(diff.GetAmount(k_coins), -20);
    // 15 - 20 would be -5; the player inventory stops at 0.
    m_inventory->MergeWith(diff);
    EXPECT_EQ(m_inventory->GetAmount(k_coins), 0);
    // Without the reset the -20 would still count, and the next merge would bring 1980 instead of
    // 2000.
    diff.Reset();
    diff.AddItem(k_coins, 2000);
    m_inventory->MergeWith(diff);
    EXPECT_EQ(m_inventory->GetAmount(k_coins), 999);
    // The player inventory answers its storage, so it can be merged into another.
    DiffInventory copy;
    copy.MergeWith(*m_inventory);
    EXPECT_EQ(copy.GetAmount(k_coins), 999);
}

// A withdrawal is checked as a whole before an amount changes. Costs of one type are added up
// first: 20 + 20 against 30 fails and leaves 30, although the first 20 alone would fit.
TEST_F(PlayerInventoryTest, WithdrawalsAreAllOrNothing) {
    using Items = std::vector<InventoryItem>;
    using Action = PlayerInventoryTransactionService::ChangeAction;
    struct Case { const char* m_name; int m_held; Items m_items; bool m_removed; int m_after; };
    const Case k_cases[] = {
        {"enough", 50, {{k_coins, 30}}, true, 20},
        {"not enough", 20, {{k_coins, 30}}, false, 20},
        {"two of one type that only fit apart", 30, {{k_coins, 20}, {k_coins, 20}}, false, 30},
        {"two of one type that fit together", 40, {{k_coins, 20}, {k_coins, 20}}, true, 0},
        {"a negative amount", 30, {{k_coins, 10}, {k_coins, -10}}, false, 30},
        {"nothing asked", 30, {}, true, 30},
    };
    Start(0);
    EXPECT_TRUE(m_transactions->IsServiceReady());
    for (const Case& c : k_cases) {
        Start(c.m_held);
        const PoolHandle<InventoryReceipt> receipt = m_transactions->TryWithdraw(c.m_items, Action::NONE);
        // A refused withdrawal gives a receipt too, so callers have to read its status. A negative
        // amount is reported as INSUFFICIENT_FUNDS as well.
        ASSERT_TRUE(receipt) << c.m_name;
        EXPECT_EQ(receipt->GetStatus(), c.m_removed ? InventoryReceipt::Status::SUCCESS : InventoryReceipt::Status::INSUFFICIENT_FUNDS)
            << c.m_name;
        // The receipt lists each item asked for, whatever the outcome, and does not join two of
        // one type.
        EXPECT_EQ(receipt->GetCosts().size(), c.m_items.size()) << c.m_name;
        EXPECT_EQ(m_inventory->GetAmount(k_coins), c.m_after) << c.m_name;
    }
    EXPECT_FALSE(SavedFile());  // nothing asked to save

    Start(20);
    // SAVE writes the file within the call, so it can be read right after.
    m_transactions->Deposit(Items{{k_coins, 30}}, Action::SAVE);
    EXPECT_EQ(m_inventory->GetAmount(k_coins), 50);
    EXPECT_EQ(SavedFile(), R"({"m_amounts":{"CURRENCY":50}})");
    // One negative item refuses the whole deposit. An amount of 50 rules out that just the 5 was
    // added, and the warning shows that the -5 was noticed.
    m_transactions->Deposit(Items{{k_coins, 5}, {k_coins, -5}}, Action::SAVE);
    EXPECT_EQ(m_inventory->GetAmount(k_coins), 50);
    EXPECT_TRUE(m_log.Contains("negative", engine::LogLevel::WARNING));
}

TEST_F(PlayerInventoryTest, SavedOnPauseAndAtServiceEndAndLoadedAgain) {
    Start(70);
    m_world.Step();  // the director goes ON; pauses reach services only then
    m_world->SendAppPause(true);
    EXPECT_EQ(SavedFile(), R"({"m_amounts":{"CURRENCY":70}})");
    m_inventory->AddItem(k_coins, 5);
    // m_inventory belonged to the old world and must not be used from here on; 'reloaded' takes
    // its place.
    m_world.Restart();  // the director is disposed with the old world
    EXPECT_EQ(SavedFile(), R"({"m_amounts":{"CURRENCY":75}})");

    // The new world has its own registry, so the types are registered again before the first
    // question creates the director.
    RegisterFrameworkComponents(m_world->GetComponentRegistry());
    m_world->GetComponentRegistry().Register<InventoryDirector>("InventoryDirector");
    PlayerInventory* reloaded = GlobalDirector::Service<PlayerInventory>();
    ASSERT_NE(reloaded, nullptr);
    // 75 comes from the saved file; the packaged amount would be 50.
    EXPECT_EQ(reloaded->GetAmount(k_coins), 75);
}

} // namespace
} // namespace game::tests
