/*
 * Checks that the displayable amount is the actual amount less what pending transactions still
 * hold back. The held-back sum is recomputed only in an update, while the actual amount is read at
 * every query, so the tests add or complete transactions, update, then compare. Hand-made
 * transactions stand in for real ones, and a small service lets the test set the amount and run
 * updates itself. The service is given plain pointers to transactions that live on the test's
 * stack.
 */
#include "progress/coins/QDTService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::testing {
namespace {

// Releases one unit per update and is dropped in the update in which it reaches 0.
class TestQDT final : public QDTService::IQuasiDeferredTransaction {
public:
    explicit TestQDT(int in_quantity) : quantity(in_quantity) {}
    std::string GetName() const override { return "TestQDT"; }
    int GetDeferredQuantity() const override { return quantity; }
    float GetDeferredQuantityFloat() const override { return 0.0f; }
    // Stops at 0, because IsComplete looks for exactly 0.
    void QDTUpdate() override { if (quantity > 0) --quantity; }
    bool IsComplete() const override { return quantity == 0; }
    void OnRemoved() override { ++m_removed; }

    int quantity = 0;
    int m_removed = 0;
};

// Holds back a fixed quantity until it is completed by hand.
class FixedQDT final : public QDTService::IQuasiDeferredTransaction {
public:
    explicit FixedQDT(int in_quantity) : m_quantity(in_quantity) {}
    std::string GetName() const override { return "FixedQDT"; }
    int GetDeferredQuantity() const override { return m_quantity; }
    // Half the integer quantity, so a float total that was merely converted from the integer one
    // would fail the check.
    float GetDeferredQuantityFloat() const override { return static_cast<float>(m_quantity) * 0.5f; }
    void QDTUpdate() override {}
    bool IsComplete() const override { return false; }
    void OnRemoved() override {}

private:
    int m_quantity;
};

// The actual amount is a plain field, and Update gives the test a way to run the service's update
// by hand.
class AmountQDTService final : public QDTService {
public:
    int GetActualAmount() const override { return m_amount; }
    float GetActualAmountFloat() const override { return static_cast<float>(m_amount); }
    void Update() { ServiceUpdate(); }
    int m_amount = 0;
};

TEST(QDTServiceTests, DisplayableAmountHoldsBackPendingTransactionsFromTheNextUpdate) {
    AmountQDTService service;
    service.m_amount = 100;
    service.Update();
    EXPECT_EQ(service.GetDisplayableAmount(), 100);

    FixedQDT first(5), second(5), third(7);
    // Two of the coins hold the same quantity, so transactions must be told apart by address and
    // not by value.
    for (FixedQDT* coin : {&first, &second, &third}) ASSERT_TRUE(service.AddTransaction(coin));
    EXPECT_EQ(service.GetDisplayableAmount(), 100);  // added since the last update
    service.Update();
    // 5 + 5 + 7 = 17 held back gives 83; the float side holds back half of that, 8.5, and gives
    // 91.5.
    EXPECT_EQ(service.GetDisplayableAmount(), 83);
    EXPECT_FLOAT_EQ(service.GetDisplayableAmountFloat(), 91.5f);
    service.m_amount = 110;  // the actual amount shows at once
    EXPECT_EQ(service.GetDisplayableAmount(), 93);

    // Completion also waits for the update: 110 - 17 stays 93 until then, and afterwards 110 - 12
    // gives 98.
    EXPECT_TRUE(service.NotifyTransactionComplete(&second));
    EXPECT_EQ(service.GetDisplayableAmount(), 93);
    service.Update();
    EXPECT_EQ(service.GetDisplayableAmount(), 98);
}

TEST(QDTServiceTests, DuplicatesAndUnknownTransactionsAreRefused) {
    AmountQDTService service;
    FixedQDT coin(5), other(3);
    EXPECT_TRUE(service.AddTransaction(&coin));
    EXPECT_FALSE(service.AddTransaction(&coin));
    EXPECT_FALSE(service.AddTransaction(nullptr));
    EXPECT_FALSE(service.NotifyTransactionComplete(&other));
    EXPECT_TRUE(service.NotifyTransactionComplete(&coin));
    EXPECT_FALSE(service.NotifyTransactionComplete(&coin));
    // Nothing is pending any more, so a refused duplicate that had still been counted would show
    // here as a negative amount.
    service.Update();
    EXPECT_EQ(service.GetDisplayableAmount(), 0);
}

TEST(QDTServiceTests, SelfCompletingTransactionReleasesOneUnitPerUpdateAndIsDroppedOnce) {
    AmountQDTService service;
    service.m_amount = 10;
    TestQDT transaction(3);
    FixedQDT behind(1);  // older: visited after the newer one is dropped
    ASSERT_TRUE(service.AddTransaction(&behind));
    ASSERT_TRUE(service.AddTransaction(&transaction));
    // The fixed coin always holds 1. The other holds 2, 1, then 0, which gives 10 - 3 = 7, 10 - 2
    // = 8 and 10 - 1 = 9. The fourth update shows that nothing more is released or removed.
    const int k_expected[] = {7, 8, 9, 9};
    for (int expected : k_expected) {
        service.Update();
        EXPECT_EQ(service.GetDisplayableAmount(), expected);
    }
    EXPECT_EQ(transaction.m_removed, 1);
    EXPECT_FALSE(service.NotifyTransactionComplete(&transaction));  // already dropped
}

} // namespace
} // namespace game::testing
