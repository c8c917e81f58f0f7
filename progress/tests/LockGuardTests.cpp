// The lock guard in front of item buttons and the coin purchase dialog.

#include "progress/ProgressComponents.h"
#include "progress/coins/CurrencyService.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/FSPurchaseDialog.h"
#include "progress/locks/RewardedVideoResponder.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/states/FSDialogs.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/InventoryService.h"

namespace game::testing {
namespace {

class ShopGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<PlayerInventory>();
    }
};

// A scene's director with the flow and, when s_sellsForCoins, the coin service.
class ShopDirector final : public LocalDirector {
public:
    static inline bool s_sellsForCoins = true;
    std::string GetDirectorName() const override { return "ShopDirector"; }

protected:
    void OnRegisteringLocalServices() override {
        m_serviceProvider->RegisterService<FlowService>();
        if (s_sellsForCoins) m_serviceProvider->RegisterService<CurrencyService>();
    }
};

class Tray final : public FlowState {
public:
    Tray() : FlowState("Tray", UIAcquisitionMethod::NONE) {}
    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    void OnTransactionDenied(FlowTransaction&) override { ++m_denied; }
    int m_denied = 0;
};

// The tray of a scene with locks of every kind; 80 coins held.
class LockGuardTest : public ProgressTest {
protected:
    void Start(bool in_sellsForCoins = true) {
        WritePackaged("Metadata/Locks", R"([
          {"Name": "Free", "Locked": false, "NewUnlock": true},
          {"Name": "Event", "Locked": true},
          {"Name": "Chair", "Locked": true, "Cost": 50},
          {"Name": "Throne", "Locked": true, "Cost": 500},
          {"Name": "Video", "Locked": true, "RewardVideo": true}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "ShopGlobalDirector"}]})");
        m_world.WriteData("Scenes/Shop.json", R"({"objects": [{"name": "Director", "components": [{"type": "ShopDirector"}]}]})");
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        registry.Register<ShopGlobalDirector>("ShopGlobalDirector");
        registry.Register<ShopDirector>("ShopDirector");
        ShopDirector::s_sellsForCoins = in_sellsForCoins;
        GlobalDirector::GetInstance();
        m_world.Step();
        GlobalDirector::Service<PlayerInventory>()->AddItem(CurrencyService::k_currencyInventoryItem, 80);
        ASSERT_TRUE(m_world->LoadSceneNow("Shop"));
        for (int i = 0; i < 10 && m_flow == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_flow = director->GetService<FlowService>();
        }
        ASSERT_NE(m_flow, nullptr);
        m_flow->PushState(m_tray);
        Settle();
        m_button = m_world->CreateObject("ItemButton").AddComponent<UIButtonInteractionController>();
    }
    void Settle() {
        for (int i = 0; i < 100 && !m_flow->IsReadyForStateChange(); ++i) m_world.Step();
    }
    FlowActionResult Press(const std::string& in_lock, bool in_withController = true) {
        return FALockedButtonControllerStatic::Execute(*m_tray, in_lock, "Chairs", nullptr, in_withController ? m_button : nullptr, nullptr);
    }
    FlowState* Top() { return m_flow->GetActiveStackState(); }

    engine::ScopedLogCapture m_log;
    FlowService* m_flow = nullptr;
    std::shared_ptr<Tray> m_tray = std::make_shared<Tray>();
    UIButtonInteractionController* m_button = nullptr;
};

TEST_F(LockGuardTest, AnUnlockedNewItemLetsThePressThroughAndDropsItsMark) {
    Start();
    const int generation = LockBank::GetInstance().GetGeneration();
    EXPECT_EQ(Press("Free"), FlowActionResult::EXECUTED);
    EXPECT_FALSE(LockBank::GetInstance().IsNewUnlock("Free"));
    EXPECT_NE(LockBank::GetInstance().GetGeneration(), generation);
    EXPECT_EQ(ReadSave("Locks")[0]["NewUnlock"], false);
    EXPECT_EQ(Top(), m_tray.get());
}

TEST_F(LockGuardTest, ALockedPressPushesItsResponseAndHoldsThePressBack) {
    Start();
    struct Case { const char* m_lock; bool m_controller; bool m_purchase; bool m_transaction; };
    const Case k_cases[] = {
        {"Event", true, false, true},
        {"Chair", true, true, true},
        {"Chair", false, true, false},  // no controller: nothing to replay
        {"Video", true, false, false},  // no video ready: a friendly alert, nothing to replay
    };
    for (const Case& c : k_cases) {
        const std::size_t before = m_tray->GetTransactions().size();
        EXPECT_EQ(Press(c.m_lock, c.m_controller), FlowActionResult::EXECUTED_EXCLUSIVE) << c.m_lock;
        Settle();
        FlowState* top = Top();
        ASSERT_NE(top, m_tray.get()) << c.m_lock;
        EXPECT_EQ(dynamic_cast<FSPurchaseDialog*>(top) != nullptr, c.m_purchase) << c.m_lock;
        EXPECT_EQ(dynamic_cast<FSShriekAlertBox*>(top) != nullptr, !c.m_purchase) << c.m_lock;
        EXPECT_EQ(m_tray->GetTransactions().size() - before, c.m_transaction ? 1u : 0u) << c.m_lock;
        EXPECT_EQ(top->GetInvocationTransaction() != nullptr, c.m_transaction) << c.m_lock;
        m_flow->PopState();
        Settle();
    }
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Video"));
}

TEST_F(LockGuardTest, AReadyVideoOpensThePublishersStateWithTheTransaction) {
    Start();
    std::string asked;
    auto& responder = m_world->GetContext().Get<RewardedVideoResponder>();
    responder.m_isReady = [] { return true; };
    responder.m_makeState = [&asked](const std::string& in_lock, const std::string& in_category) -> std::shared_ptr<FlowState> {
        asked = in_lock + "/" + in_category;
        return std::make_shared<Tray>();
    };
    EXPECT_EQ(Press("Video"), FlowActionResult::EXECUTED_EXCLUSIVE);
    EXPECT_EQ(asked, "Video/Chairs");
    Settle();
    ASSERT_NE(Top(), m_tray.get());
    EXPECT_NE(Top()->GetInvocationTransaction(), nullptr);
}

TEST_F(LockGuardTest, PurchaseResults) {
    Start();
    struct Case { const char* m_lock; FlowActionResult m_result; FlowTransaction::State m_transaction; bool m_locked; int m_coins; };
    const Case k_cases[] = {
        {"Throne", FlowActionResult::NOT_EXECUTED, FlowTransaction::State::PENDING, true, 80},  // cannot afford
        {"Event", FlowActionResult::NOT_EXECUTED, FlowTransaction::State::PENDING, true, 80},   // not sold for coins
        {"Chair", FlowActionResult::EXECUTED, FlowTransaction::State::APPROVED, false, 30},
        {"Chair", FlowActionResult::EXECUTED, FlowTransaction::State::APPROVED, false, 30},    // already open
    };
    for (const Case& c : k_cases) {
        auto dialog = std::make_shared<FSPurchaseDialog>(c.m_lock, nullptr);
        auto transaction = std::make_shared<FlowTransaction>();
        dialog->SetInvocationTransaction(transaction);
        EXPECT_EQ(dialog->HandleGenericMessage(FSPurchaseDialog::k_confirmCommand), c.m_result) << c.m_lock;
        EXPECT_EQ(transaction->GetState(), c.m_transaction) << c.m_lock;
        EXPECT_EQ(LockBank::GetInstance().IsLocked(c.m_lock), c.m_locked) << c.m_lock;
        EXPECT_EQ(GlobalDirector::Service<PlayerInventory>()->GetAmount(CurrencyService::k_currencyInventoryItem), c.m_coins);
    }
    EXPECT_EQ(FSPurchaseDialog("Chair", nullptr).HandleGenericMessage("other"), FlowActionResult::NO_ACTION);
}

TEST_F(LockGuardTest, ThePurchaseSavesTheCoinsWithTheLock) {
    Start();
    FSPurchaseDialog dialog("Chair", nullptr);
    ASSERT_EQ(dialog.HandleGenericMessage(FSPurchaseDialog::k_confirmCommand), FlowActionResult::EXECUTED);
    EXPECT_EQ(ReadSave("Locks")[2]["Locked"], false);
    const auto player = JsonUtils::ParseJsonFileFromLocation<engine::Json>("Player", FileLocation::PERSISTENT);
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ((*player)["m_amounts"]["CURRENCY"], 30);
}

TEST_F(LockGuardTest, ASceneWithoutCoinsSellsNothing) {
    Start(false);
    FSPurchaseDialog dialog("Chair", nullptr);
    EXPECT_EQ(dialog.HandleGenericMessage(FSPurchaseDialog::k_confirmCommand), FlowActionResult::NOT_EXECUTED);
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Chair"));
    EXPECT_TRUE(m_log.Contains("this scene has no CurrencyService", engine::LogLevel::ERROR));
}

TEST_F(LockGuardTest, ClosingTheDialogDeniesThePendingPurchase) {
    Start();
    EXPECT_EQ(Press("Chair"), FlowActionResult::EXECUTED_EXCLUSIVE);
    Settle();
    FlowTransaction* transaction = Top()->GetInvocationTransaction();
    ASSERT_NE(transaction, nullptr);
    m_flow->PopState();
    Settle();
    EXPECT_EQ(Top(), m_tray.get());
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Chair"));
    EXPECT_EQ(m_tray->m_denied, 1);
}

} // namespace
} // namespace game::testing
