// The lock guard in front of item buttons and the coin purchase dialog.

#include "progress/ProgressComponents.h"
#include "progress/coins/CurrencyService.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/FSPurchaseDialog.h"
#include "progress/locks/RewardedVideoResponder.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "engine/ui/Image.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/states/FSDialogs.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/InventoryService.h"
#include "framework/data/UISpriteSetter.h"

namespace game::testing {
namespace {

// Adds PlayerInventory after the base director's own services. The inventory is global, so the
// coins are there whether or not the scene has a CurrencyService, and tests can read the balance
// without opening a scene service.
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
    // Static because the scene loader builds the director from its type name in the JSON, which
    // leaves no instance to configure. Start sets it before each scene load, so a value from an
    // earlier test has no effect.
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
    // A count and not a flag, so that a test can tell one denial from a repeated one.
    int m_denied = 0;
};

// The tray of a scene with locks of every kind; 80 coins held.
class LockGuardTest : public ProgressTest {
protected:
    // Builds the whole world in dependency order: data files, component types, global director,
    // coins, scene, flow, tray, button. Tests call it themselves, because one of them needs a
    // scene without the coin service.
    void Start(bool in_sellsForCoins = true) {
        // The prices lie on both sides of the 80 coins held: Chair at 50 can be bought and leaves
        // 30, Throne at 500 cannot. Tests read the saved list by position (0 is Free, 2 is Chair),
        // so a new lock belongs at the end.
        WritePackaged("Metadata/Locks", R"([
          {"Name": "Free", "Locked": false, "NewUnlock": true},
          {"Name": "Event", "Locked": true},
          {"Name": "Chair", "Locked": true, "Cost": 50},
          {"Name": "Throne", "Locked": true, "Cost": 500},
          {"Name": "Video", "Locked": true, "RewardVideo": true}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "ShopGlobalDirector"}]})");
        m_world.WriteData("Scenes/Shop.json", R"({"objects": [{"name": "Director", "components": [{"type": "ShopDirector"}]}]})");
        // The JSON above names components by string, so each type is registered before the global
        // director is created and the scene is loaded.
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        registry.Register<ShopGlobalDirector>("ShopGlobalDirector");
        registry.Register<ShopDirector>("ShopDirector");
        // Must come before LoadSceneNow, since the scene's director reads the flag while it
        // registers its services.
        ShopDirector::s_sellsForCoins = in_sellsForCoins;
        GlobalDirector::GetInstance();
        m_world.Step();
        // Comes after the world step, when the global director's services are in use for the first
        // time, and before any test reads the balance.
        GlobalDirector::Service<PlayerInventory>()->AddItem(CurrencyService::k_currencyInventoryItem, 80);
        ASSERT_TRUE(m_world->LoadSceneNow("Shop"));
        // The scene director becomes ready some steps after the load. The loop stops at the first
        // step that yields the flow service, and gives up after ten, which the assertion below
        // reports.
        for (int i = 0; i < 10 && m_flow == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_flow = director->GetService<FlowService>();
        }
        ASSERT_NE(m_flow, nullptr);
        // Pushed and settled before any press, so every test begins with the tray on top and can
        // take Top() == m_tray to mean that nothing was opened.
        m_flow->PushState(m_tray);
        Settle();
        m_button = m_world->CreateObject("ItemButton").AddComponent<UIButtonInteractionController>();
    }
    // Steps the world until the flow can take another state change. Pushes and pops need this
    // before Top() is read. After 100 steps it returns without a failure, so a stuck flow shows up
    // in the caller's next check.
    void Settle() {
        for (int i = 0; i < 100 && !m_flow->IsReadyForStateChange(); ++i) m_world.Step();
    }
    // Runs the guard as the tray would, always in category "Chairs". Without a controller the
    // guard has no press to replay later, so a locked item still gets its response but no
    // transaction.
    FlowActionResult Press(const std::string& in_lock, bool in_withController = true) {
        return FALockedButtonControllerStatic::Execute(*m_tray, in_lock, "Chairs", nullptr, in_withController ? m_button : nullptr, nullptr);
    }
    FlowState* Top() { return m_flow->GetActiveStackState(); }

    // A fixture member, so it captures from before Start and also holds what is logged while the
    // scene comes up.
    engine::ScopedLogCapture m_log;
    // Borrowed from the scene's director; null until Start finds it, which is also the condition
    // of its waiting loop.
    FlowService* m_flow = nullptr;
    // Shared with the flow, which receives it in PushState. The test's own reference keeps
    // m_denied and the transactions readable whatever the stack does.
    std::shared_ptr<Tray> m_tray = std::make_shared<Tray>();
    UIButtonInteractionController* m_button = nullptr;
};

// The press is not held back: the result is plain EXECUTED and the tray stays on top. The mark
// goes in memory and in the save file.
TEST_F(LockGuardTest, AnUnlockedNewItemLetsThePressThroughAndDropsItsMark) {
    Start();
    // Read before the press and compared only for a difference, since listeners need to see a
    // change and not a particular number.
    const int generation = LockBank::GetInstance().GetGeneration();
    EXPECT_EQ(Press("Free"), FlowActionResult::EXECUTED);
    EXPECT_FALSE(LockBank::GetInstance().IsNewUnlock("Free"));
    EXPECT_NE(LockBank::GetInstance().GetGeneration(), generation);
    EXPECT_EQ(ReadSave("Locks")[0]["NewUnlock"], false);
    EXPECT_EQ(Top(), m_tray.get());
}

TEST_F(LockGuardTest, ALockedPressPushesItsResponseAndHoldsThePressBack) {
    Start();
    // For each lock: whether a controller is passed, whether the purchase dialog (else the alert
    // box) must open, and whether the tray must gain a transaction.
    struct Case { const char* m_lock; bool m_controller; bool m_purchase; bool m_transaction; };
    const Case k_cases[] = {
        {"Event", true, false, true},
        {"Chair", true, true, true},
        {"Chair", false, true, false},  // no controller: nothing to replay
        {"Video", true, false, false},  // no video ready: a friendly alert, nothing to replay
    };
    for (const Case& c : k_cases) {
        // Counted afresh for each case, so the check measures this press alone, whatever earlier
        // cases left in the list.
        const std::size_t before = m_tray->GetTransactions().size();
        EXPECT_EQ(Press(c.m_lock, c.m_controller), FlowActionResult::EXECUTED_EXCLUSIVE) << c.m_lock;
        Settle();
        FlowState* top = Top();
        ASSERT_NE(top, m_tray.get()) << c.m_lock;
        // The two casts together demand exactly one kind of response: a lock with a cost opens the
        // purchase dialog, the others the alert box.
        EXPECT_EQ(dynamic_cast<FSPurchaseDialog*>(top) != nullptr, c.m_purchase) << c.m_lock;
        EXPECT_EQ(dynamic_cast<FSShriekAlertBox*>(top) != nullptr, !c.m_purchase) << c.m_lock;
        EXPECT_EQ(m_tray->GetTransactions().size() - before, c.m_transaction ? 1u : 0u) << c.m_lock;
        // The pushed state must carry the transaction exactly when the tray gained one, since that
        // link lets the response approve or deny the press.
        EXPECT_EQ(top->GetInvocationTransaction() != nullptr, c.m_transaction) << c.m_lock;
        // Returns to the tray, so the next case again starts with nothing open above it.
        m_flow->PopState();
        Settle();
    }
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Video"));
}

// Both responder hooks are filled in: one says a video is ready, the other builds the state to
// show. The guard pushes that state in place of the alert box.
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
    // Checked before any world step, which shows that the state is built during the press itself
    // and receives both the lock and its category.
    EXPECT_EQ(asked, "Video/Chairs");
    Settle();
    ASSERT_NE(Top(), m_tray.get());
    EXPECT_NE(Top()->GetInvocationTransaction(), nullptr);
}

TEST_F(LockGuardTest, PurchaseResults) {
    Start();
    struct Case { const char* m_lock; FlowActionResult m_result; FlowTransaction::State m_transaction; bool m_locked; int m_coins; };
    // The order matters, because coins and locks carry over from row to row. The first two rows
    // leave 80 coins, the third pays 80 - 50 = 30, and the fourth finds Chair open and succeeds
    // without charging again.
    const Case k_cases[] = {
        {"Throne", FlowActionResult::NOT_EXECUTED, FlowTransaction::State::PENDING, true, 80},  // cannot afford
        {"Event", FlowActionResult::NOT_EXECUTED, FlowTransaction::State::PENDING, true, 80},   // not sold for coins
        {"Chair", FlowActionResult::EXECUTED, FlowTransaction::State::APPROVED, false, 30},
        {"Chair", FlowActionResult::EXECUTED, FlowTransaction::State::APPROVED, false, 30},    // already open
    };
    for (const Case& c : k_cases) {
        // The dialog gets its message directly and is never pushed. Each row takes a new dialog
        // and transaction, so an approval from one row cannot pass for the result of the next.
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

// Reads both files right after the confirmation, with no world step between, so the purchase
// itself must have written them. A save of only one would give away the item or lose the coins on
// the next load.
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
    // The player still holds 80 coins here, enough for Chair, so the refusal comes from the
    // missing service and not from the price.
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
    // Popped without a confirmation, so the transaction is still pending when the dialog goes. The
    // tray must hear of the denial exactly once and Chair must stay locked.
    m_flow->PopState();
    Settle();
    EXPECT_EQ(Top(), m_tray.get());
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Chair"));
    EXPECT_EQ(m_tray->m_denied, 1);
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// An item button with its badge, its new-item mark, a picture and the badge controller.
class ButtonBadgeTest : public LockGuardTest {
protected:
    // Builds the button after Start has made the world ready. The badge and the mark are children
    // with the names UIButtonStatus publishes, and they exist before the status and controller
    // components are added.
    ButtonBadgeTest() {
        Start();
        engine::SceneObject& button = m_world->CreateObject("Item");
        m_picture = button.AddComponent<engine::Image>();
        engine::SceneObject& badge = m_world->CreateObject(UIButtonStatus::k_badgeName, &button);
        m_badge = badge.AddComponent<engine::Image>();
        m_setter = badge.AddComponent<UISpriteSetter>();
        // The setter has no sprites to choose from in this world; the tests look only at the key
        // it was given.
        m_setter->m_allowEmptySettings = true;
        m_new = m_world->CreateObject(UIButtonStatus::k_newUnlockName, &button).AddComponent<engine::Image>();
        m_animation = button.AddComponent<UIButtonAnimation>();
        m_status = button.AddComponent<UIButtonStatus>();
        m_controller = button.AddComponent<UILockedButtonStatusController>();
    }

    engine::Image* m_picture = nullptr;
    engine::Image* m_badge = nullptr;
    UISpriteSetter* m_setter = nullptr;
    engine::Image* m_new = nullptr;
    UIButtonAnimation* m_animation = nullptr;
    UIButtonStatus* m_status = nullptr;
    UILockedButtonStatusController* m_controller = nullptr;
};

TEST_F(ButtonBadgeTest, RedrawsTheBadgeForEveryLockState) {
    struct Case { const char* m_lock; bool m_videoReady; bool m_complete; bool m_badgeShown; const char* m_sprite; bool m_newShown; };
    // One button is redrawn through all rows, so each row must also undo the one before: Free has
    // to hide the badge that Video showed, and Nothing, a name in no lock list, has to hide the
    // mark that Free showed.
    const Case k_cases[] = {
        {"Event", false, false, true, "Icon_Lock", false},
        {"Chair", false, false, true, "Icon_Lock", false},
        {"Video", false, false, true, "Icon_Lock", false},  // no video ready: the padlock
        {"Video", true, false, true, "Icon_Video", false},
        {"Free", false, false, false, nullptr, true},       // newly unlocked
        {"Nothing", false, false, false, nullptr, false},
        {"Chair", false, true, true, "Icon_Tick", false},   // complete wins
    };
    for (const Case& c : k_cases) {
        auto& responder = m_world->GetContext().Get<RewardedVideoResponder>();
        responder.m_isReady = [ready = c.m_videoReady] { return ready; };
        // Set in every row, so that readiness alone decides between the padlock and the video
        // icon.
        responder.m_makeState = [](const std::string&, const std::string&) { return std::make_shared<Tray>(); };
        // Set before the refresh, which draws from it. In the last row Chair is still locked, yet
        // the tick replaces the padlock.
        m_status->SetComplete(c.m_complete);
        m_status->RefreshLockStatus(c.m_lock);
        EXPECT_EQ(m_badge->GetObject().IsActiveSelf(), c.m_badgeShown) << c.m_lock;
        // A row with no sprite expects a hidden badge, whose leftover key does not matter and is
        // not compared.
        if (c.m_sprite != nullptr) {
            EXPECT_EQ(m_setter->m_key, c.m_sprite) << c.m_lock;
        }
        EXPECT_EQ(m_new->GetObject().IsActiveSelf(), c.m_newShown) << c.m_lock;
    }
}

// Chair stays locked throughout, yet the picture returns to full white once enabled: grey follows
// the enabled status and not the lock. Only the colour channels are halved; alpha stays 1.
TEST_F(ButtonBadgeTest, ADisabledButtonGreysOutAndStopsItsAnimationWhateverItsLock) {
    m_status->RefreshLockStatus("Chair");
    m_status->SetStatusEnabled(false);
    EXPECT_EQ(m_picture->GetColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(m_animation->IsEnabled());
    m_status->SetStatusEnabled(true);
    EXPECT_EQ(m_picture->GetColor(), glm::vec4(1.0f));
    EXPECT_TRUE(m_animation->IsEnabled());
}

TEST_F(ButtonBadgeTest, BadgesFollowTheLockBankThroughItsGeneration) {
    // Draws at once: the mark is checked before any world step.
    m_controller->SetLockName("Free", "Chairs");
    EXPECT_TRUE(m_new->GetObject().IsActiveSelf());
    EXPECT_EQ(Press("Free"), FlowActionResult::EXECUTED);  // the press clears the mark and bumps the generation
    // The press went through another button, so this controller can learn of it only from the
    // bank's generation. One step is enough for it to notice and redraw.
    m_world.Step();
    EXPECT_FALSE(m_new->GetObject().IsActiveSelf());
}

} // namespace
} // namespace game::testing
