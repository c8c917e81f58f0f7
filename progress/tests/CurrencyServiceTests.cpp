/*
 * Checks that purchases and removals are paid from the coins the counter can already show: the
 * amount held minus the amount still in flight. The fixture writes the lock data and a director
 * description, starts the director with the inventory and the coin service, and keeps pointers to
 * both. A test sets its holdings through Hold, calls the coin service, then compares the answer
 * with the held amount and the lock state. Flights are local objects handed over by address.
 */
#include "progress/coins/CurrencyService.h"

#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/InventoryService.h"

namespace game::testing {
namespace {

class CoinDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<PlayerInventory>();
        m_serviceProvider->RegisterService<CurrencyService>();
    }
};

// Coins still on their way to the counter.
class Flight final : public QDTService::IQuasiDeferredTransaction {
public:
    explicit Flight(int in_value) : m_value(in_value) {}
    std::string GetName() const override { return "Flight"; }
    int GetDeferredQuantity() const override { return m_value; }
    float GetDeferredQuantityFloat() const override { return static_cast<float>(m_value); }
    void QDTUpdate() override {}
    // Answers false throughout, so the quantity stays in flight over world steps until
    // NotifyTransactionComplete ends it.
    bool IsComplete() const override { return false; }
    void OnRemoved() override {}

private:
    int m_value;
};

// A director with the inventory and the coin service; a coin lock "Chair" of 50 and a free lock.
class CurrencyServiceTest : public ProgressTest {
protected:
    CurrencyServiceTest() {
        WritePackaged("Metadata/Locks", R"([{"Name": "Chair", "Locked": true, "Cost": 50},
                                            {"Name": "Lamp", "Locked": true}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "CoinDirector"}]})");
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        // The name has to match the type in GlobalDirector.json, and both must be in place before
        // GetInstance; the services are looked up after the step.
        m_world->GetComponentRegistry().Register<CoinDirector>("CoinDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
        m_inventory = GlobalDirector::Service<PlayerInventory>();
        m_coins = GlobalDirector::Service<CurrencyService>();
    }

    // Holds in_held coins with a flight of in_flying under way, as of the next update.
    void Hold(int in_held, Flight& in_flight) {
        // Empties the item first, so in_held becomes the total and coins left by an earlier case
        // do not add to it.
        m_inventory->RemoveItem(CurrencyService::k_currencyInventoryItem, m_inventory->GetAmount(CurrencyService::k_currencyInventoryItem));
        m_inventory->AddItem(CurrencyService::k_currencyInventoryItem, in_held);
        ASSERT_TRUE(m_coins->AddTransaction(&in_flight));
        m_world.Step();
    }

    engine::ScopedLogCapture m_log;
    PlayerInventory* m_inventory = nullptr;
    CurrencyService* m_coins = nullptr;
};

TEST_F(CurrencyServiceTest, PurchasePaysWithDisplayableCoinsOnly) {
    ASSERT_NE(m_coins, nullptr);
    using Result = CurrencyService::PurchaseResult;
    struct Case { int m_held; int m_flying; Result m_result; int m_after; bool m_locked; };
    // Chair costs 50. In the first case 60 held minus 5 in flight shows 55, so the sale passes and
    // 60 - 50 = 10 remain.
    const Case k_cases[] = {
        {60, 5, Result::SUCCESS, 10, false},
        {52, 5, Result::COULD_NOT_AFFORD, 52, true},  // 47 displayable
        {45, -10, Result::FAILED, 45, true},          // 55 displayable, but only 45 held
    };
    for (const Case& c : k_cases) {
        // The first case leaves the lock open, and an open lock would answer ALREADY_UNLOCKED in
        // the cases after it.
        LockBank::GetInstance().Lock("Chair", true);
        Flight flight(c.m_flying);
        Hold(c.m_held, flight);
        EXPECT_EQ(m_coins->TryPurchaseLock("Chair"), c.m_result) << c.m_held;
        EXPECT_EQ(m_coins->GetActualAmount(), c.m_after) << c.m_held;
        EXPECT_EQ(LockBank::GetInstance().IsLocked("Chair"), c.m_locked) << c.m_held;
        EXPECT_EQ(ReadSave("Locks")[0]["Locked"], c.m_locked) << c.m_held;
        // Ends the flight before its local object dies and before the next case counts its own.
        m_coins->NotifyTransactionComplete(&flight);
    }
}

TEST_F(CurrencyServiceTest, OnlyLockedCoinLocksAreSold) {
    using Result = CurrencyService::PurchaseResult;
    // With nothing in flight all 100 coins count, so no refusal below comes from the price.
    Flight none(0);
    Hold(100, none);
    EXPECT_EQ(m_coins->TryPurchaseLock("Lamp"), Result::INVALID);
    EXPECT_EQ(m_coins->TryPurchaseLock("NoSuchLock"), Result::INVALID);
    LockBank::GetInstance().Unlock("Chair", true);
    EXPECT_EQ(m_coins->TryPurchaseLock("Chair"), Result::ALREADY_UNLOCKED);
    EXPECT_EQ(m_coins->GetActualAmount(), 100);
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Lamp"));
}

TEST_F(CurrencyServiceTest, RemovalNeedsDisplayableCoins) {
    Flight flight(5);
    Hold(20, flight);
    EXPECT_EQ(m_coins->GetDisplayableAmount(), 15);
    // 16 is within the 20 held but above the 15 displayable; the negative amount is refused too,
    // so 20 - 15 = 5 remain after the one removal that passes.
    EXPECT_FALSE(m_coins->TryRemoveCurrencyWithCeremony(16));
    EXPECT_FALSE(m_coins->TryRemoveCurrencyWithCeremony(-1));
    EXPECT_TRUE(m_coins->TryRemoveCurrencyWithCeremony(15));
    EXPECT_EQ(m_coins->GetActualAmount(), 5);
    m_coins->NotifyTransactionComplete(&flight);
}

} // namespace
} // namespace game::testing
