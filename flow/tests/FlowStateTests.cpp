// Flow states: the actions result table, queued presses, transactions, the registry and the UI
// a state makes from a template.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowStateSet.h"
#include "flow/FlowTransaction.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using R = FlowActionResult;
using S = FlowStateFSM::State;
using T = FlowTransaction::State;

// Pins down how several answers are merged into one. NO_ACTION and EXECUTED_PARTIAL do not lower
// an EXECUTED beside them, NOT_EXECUTED turns it into EXECUTED_PARTIAL, and without any EXECUTED
// the result is NOT_EXECUTED, also for an empty list.
TEST(FlowStateTests, ProcessActionsResultTable) {
    // m_runs counts the actions that really ran. It is below the list size only where
    // EXECUTED_EXCLUSIVE ends the loop: in the last row the second action stops it, so the third
    // never runs, and the exclusive answer outranks the earlier EXECUTED.
    struct Case { std::vector<R> m_results; R m_expected; int m_runs; };
    const Case k_cases[] = {
        {{}, R::NOT_EXECUTED, 0},
        {{R::EXECUTED}, R::EXECUTED, 1},
        {{R::EXECUTED, R::NOT_EXECUTED}, R::EXECUTED_PARTIAL, 2},
        {{R::EXECUTED, R::NO_ACTION}, R::EXECUTED, 2},
        {{R::EXECUTED, R::EXECUTED_PARTIAL}, R::EXECUTED, 2},
        {{R::NOT_EXECUTED}, R::NOT_EXECUTED, 1},
        {{R::NO_ACTION, R::EXECUTED_PARTIAL}, R::NOT_EXECUTED, 2},
        {{R::EXECUTED_EXCLUSIVE, R::EXECUTED}, R::EXECUTED_EXCLUSIVE, 1},
        {{R::EXECUTED, R::EXECUTED_EXCLUSIVE, R::NOT_EXECUTED}, R::EXECUTED_EXCLUSIVE, 2},
    };
    TestState state("s");
    for (const Case& c : k_cases) {
        int runs = 0;
        std::vector<ScriptedAction> actions;
        for (R result : c.m_results) actions.emplace_back(result, &runs);
        std::vector<IFlowAction*> pointers;
        // Addresses are taken in a second pass, after the vector is complete. Taking them while it
        // grows would leave dangling pointers whenever emplace_back moves the elements.
        for (ScriptedAction& action : actions) pointers.push_back(&action);
        EXPECT_EQ(FlowState::ProcessActions(state, pointers), c.m_expected) << pointers.size() << " actions";
        EXPECT_EQ(runs, c.m_runs);
    }
}

// A pushed state with a UI (in the scene) and two buttons, each with one scripted action.
struct PressFixture : FlowFixture {
    // The order matters: the UI is initialised with the state, so the state comes first, and the
    // UI is then stored where the state's AcquireUIFromScene picks it up.
    PressFixture() {
        state = MakeState("screen", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
        ui = &MakeUI("screenUI", state.get());
        state->m_sceneUI = ui;
        // Loops over the addresses of the two members, so one body creates each button and fills
        // in its pointer. Controllers are appended in the same order: index 0 belongs to first,
        // index 1 to second.
        for (auto* button : {&first, &second}) {
            engine::SceneObject& object = m_world->CreateObject("Button", ui->m_UIContainer.Get());
            *button = object.AddComponent<ScriptedActionMono>();
            controllers.push_back(object.AddComponent<CountingController>());
        }
    }
    // Hands the controller to the UI as a widget press would. The action belonging to it sits on
    // the same scene object.
    void Press(int in_index) { ui->RelayInteraction(*controllers[static_cast<std::size_t>(in_index)]); }

    std::shared_ptr<TestState> state;
    JournalUI* ui = nullptr;
    ScriptedActionMono* first = nullptr;
    ScriptedActionMono* second = nullptr;
    std::vector<CountingController*> controllers;
};

// Checks the queue of presses in four situations: before ACTIVE, while ACTIVE, after an exclusive
// press and while an outside holder is engaged. Presses that may not run are dropped and not
// delayed.
TEST(FlowStateTests, PressesRunOnlyWhileActive) {
    PressFixture f;
    f.Step(2);
    f.Service().PushState(f.state);
    f.Press(0);  // queued before the state presents
    f.Step();
    // One update is not enough here, unlike for a state without a UI, because this state waits for
    // its UI to present.
    EXPECT_EQ(f.state->GetCurrentState(), S::PRESENTING);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.first->m_runs, 0) << "a press that arrived before ACTIVE is dropped, also later";

    f.Press(0);
    f.Press(1);
    f.Step();
    EXPECT_EQ(f.first->m_runs, 1);
    EXPECT_EQ(f.second->m_runs, 1);

    f.first->m_result = R::EXECUTED_EXCLUSIVE;
    f.Press(0);
    f.Press(1);
    // The second frame is there to show that the press on the second button was discarded and not
    // moved to the next update.
    f.Step(2);
    EXPECT_EQ(f.first->m_runs, 2);
    EXPECT_EQ(f.second->m_runs, 1) << "an exclusive press drops the rest of the queue";

    struct Engager final : IFlowServiceExternalEngage {
        std::string GetName() const override { return "e"; }
        void OnForcedDisengage() override {}
    } engager;
    ASSERT_TRUE(f.Service().TryExternalEngage(&engager));
    f.Press(1);
    f.Step();
    // The press was consumed by the update that ran during the hold, so lifting the hold and
    // stepping again brings nothing back.
    f.Service().ExternalDisengage(&engager);
    f.Step();
    EXPECT_EQ(f.second->m_runs, 1) << "presses made while engaged are not processed";
}

// A controller has a global flag pushed by its UI and a local one set by its owner, and it reacts
// only when both are on. The test follows the global flag through presentation, backgrounding,
// return and a busy phase.
TEST(FlowStateTests, InteractabilityFollowsTheLifeCycle) {
    PressFixture f;
    CountingController& c = *f.controllers[0];
    f.Step(2);
    EXPECT_FALSE(c.IsGlobalInteractable());
    f.Service().PushState(f.state);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_TRUE(c.ShouldInteract());
    c.SetLocalInteractable(false);
    EXPECT_FALSE(c.ShouldInteract());
    c.SetLocalInteractable(true);

    auto modal = f.MakeState("modal", FlowStateLayer::MODAL);
    f.Service().PushState(modal);
    // Checked before any Step: the push deactivates the state below inside the call, so no press
    // can slip in while the modal is arriving.
    EXPECT_FALSE(c.IsGlobalInteractable()) << "off from DEACTIVATED";
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.ui->GetFSMState(), S::BACKGROUNDED);
    EXPECT_FALSE(c.IsGlobalInteractable());
    f.Service().PopState();
    // Steps by hand, because SettleFrames would run on to ACTIVE and miss the moment when the UI
    // is PRESENTED. The limit of 20 keeps a stuck UI from hanging the test.
    for (int i = 0; i < 20 && f.ui->GetFSMState() != S::PRESENTED; ++i) f.Step();
    EXPECT_TRUE(c.IsGlobalInteractable()) << "on again at the end of foregrounding";
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.ui->GetFSMState(), S::ACTIVE);

    const int pushes = c.m_pushes;
    // Repeating the current value must not reach the controllers; the push count is compared
    // because the flag alone would look the same either way.
    f.ui->EnableInteraction(true);  // already on
    EXPECT_EQ(c.m_pushes, pushes);
    // Busy switches the controllers off without a transition, and Ready brings them back at once,
    // both with no Step between.
    f.state->Busy();
    EXPECT_FALSE(c.IsGlobalInteractable());
    f.state->Ready();
    EXPECT_TRUE(c.IsGlobalInteractable()) << "ACTIVE again asks the UI to activate";

    // A controller added after the UI went ACTIVE missed the earlier push, so it has to receive
    // the current flag when it registers.
    engine::SceneObject& late = f.m_world->CreateObject("Late", f.ui->m_UIContainer.Get());
    EXPECT_TRUE(late.AddComponent<CountingController>()->IsGlobalInteractable()) << "registered while ACTIVE";
}

// A UI still initialising holds its state in PRESENTING; the state follows the UI step by step.
TEST(FlowStateTests, StatePresentsInLockStepWithItsUI) {
    FlowFixture f;
    auto state = f.MakeState("screen", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
    JournalUI& ui = f.MakeUI("screenUI", state.get());
    // Unlike the other tests, no frames are stepped before the push, so the UI is still
    // initialising when its state starts to present.
    ui.m_UIContainer->SetActive(false);  // on for one frame, then off: DISMISSED a frame later
    state->m_sceneUI = &ui;
    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);
    const Timeline& t = f.m_timeline;
    EXPECT_LT(t.IndexOf("screenUI:DISMISSED"), t.IndexOf("screenUI:PRESENTING"));
    // The UI leads when presenting and the state leads when activating: the state is PRESENTED
    // only after its UI is, but turns ACTIVE first and then activates the UI in the same frame.
    EXPECT_LT(t.IndexOf("screenUI:PRESENTED"), t.IndexOf("screen:PRESENTED"));
    EXPECT_LT(t.IndexOf("screen:ACTIVE"), t.IndexOf("screenUI:ACTIVE")) << "the state activates its UI on entry";
    EXPECT_EQ(t.FrameOf("screen:ACTIVE"), t.FrameOf("screenUI:ACTIVE"));
    // The gap of at least three frames is the wait for the UI's initialisation and presentation; a
    // state without a UI does this step in one update.
    EXPECT_GE(t.FrameOf("screen:PRESENTED") - t.FrameOf("screen:PRESENTING"), 3);
    EXPECT_TRUE(ui.m_UIContainer->IsActiveSelf());
}

// Four transactions of one opener take the different answers side by side. Only APPROVED commands
// are repeated until they execute; DENIED and COMPLETED ones run once, whatever they answer.
TEST(FlowStateTests, TransactionsAnswerTheOpener) {
    FlowFixture f;
    auto opener = f.MakeState("opener");
    f.Service().PushState(opener);
    ASSERT_GT(f.SettleFrames(), 0);

    int approved = 0, denied = 0, cancelled = 0, completed = 0;
    auto add = [&](T in_state, R in_result, int& io_runs, FlowTransaction& io_transaction) {
        io_transaction.AddStateCommand(in_state, std::make_unique<ScriptedAction>(in_result, &io_runs));
    };
    auto approve = std::make_shared<FlowTransaction>();
    auto approveCommand = std::make_unique<ScriptedAction>(R::NOT_EXECUTED, &approved);
    // Keeps a plain pointer so the answer can be changed later, since ownership moves into the
    // transaction on the next line. It stays valid while approve holds the command.
    ScriptedAction* approveAction = approveCommand.get();
    approve->AddStateCommand(T::APPROVED, std::move(approveCommand));
    add(T::COMPLETED, R::NOT_EXECUTED, completed, *approve);
    auto deny = std::make_shared<FlowTransaction>();
    add(T::DENIED, R::NOT_EXECUTED, denied, *deny);
    auto sideline = std::make_shared<FlowTransaction>();
    add(T::CANCELLED, R::EXECUTED, cancelled, *sideline);
    auto pending = std::make_shared<FlowTransaction>();
    // The two that become garbage are neighbours in the list. A loop that erased one and then
    // advanced would step over the other, which the size and order checks below would reveal.
    for (auto& t : {approve, deny, sideline, pending}) opener->AddTransaction(t);

    approve->Approve();
    deny->Deny();
    sideline->Sideline();
    f.Step();
    EXPECT_EQ(approved, 1);
    EXPECT_EQ(approve->GetState(), T::APPROVED) << "kept until its commands execute";
    EXPECT_EQ(denied, 1);
    EXPECT_EQ(cancelled, 1) << "a sidelined transaction is treated as cancelled";
    EXPECT_EQ(sideline->GetState(), T::GARBAGE);
    // Both garbage entries went in one update; none was skipped.
    ASSERT_EQ(opener->GetTransactions().size(), 2u);
    EXPECT_EQ(opener->GetTransactions()[0], approve);
    EXPECT_EQ(opener->GetTransactions()[1], pending);

    f.Step();
    EXPECT_EQ(approved, 2) << "re-run each frame";
    // The count of approved goes 1, 2, 3 over the three updates. Only the third run answers
    // EXECUTED, which moves the transaction on to COMPLETED and then GARBAGE.
    approveAction->m_result = R::EXECUTED;
    f.Step();
    EXPECT_EQ(approved, 3);
    EXPECT_EQ(completed, 1) << "COMPLETED commands run in the same update";
    EXPECT_EQ(approve->GetState(), T::GARBAGE);
    ASSERT_EQ(opener->GetTransactions().size(), 1u);
    EXPECT_EQ(pending->GetState(), T::PENDING);
    // Further updates must not run a finished transaction again.
    f.Step(3);
    EXPECT_EQ(denied, 1);
    EXPECT_EQ(cancelled, 1);
}

// An answer given while the opener lies below a modal is kept until the opener is ACTIVE again, so
// its commands never run for a state in the background.
TEST(FlowStateTests, AnswersWaitForTheOpenerToBeActive) {
    FlowFixture f;
    auto opener = f.MakeState("opener");
    auto modal = f.MakeState("modal", FlowStateLayer::MODAL);
    f.Service().PushState(opener);
    ASSERT_GT(f.SettleFrames(), 0);
    int runs = 0;
    auto transaction = std::make_shared<FlowTransaction>();
    transaction->AddStateCommand(T::APPROVED, std::make_unique<ScriptedAction>(R::EXECUTED, &runs));
    opener->AddTransaction(transaction);
    // Opener and modal share the same transaction: the modal gives the answer and the opener runs
    // the commands tied to it.
    modal->SetInvocationTransaction(transaction);
    f.Service().PushState(modal);
    ASSERT_GT(f.SettleFrames(), 0);

    transaction->Sideline();
    f.Step();
    EXPECT_EQ(transaction->GetState(), T::PENDING) << "the active modal resumes its sidelined transaction";
    // The answer goes through the modal's own handle. Two updates then pass without a run, as the
    // opener is not ACTIVE.
    modal->GetInvocationTransaction()->Approve();
    f.Step(2);
    EXPECT_EQ(runs, 0) << "the opener is backgrounded";
    f.Service().PopState();
    ASSERT_GT(f.SettleFrames(), 0);
    // Settling stops as soon as the service is READY; this extra frame gives the opener an update
    // in which it is ACTIVE.
    f.Step();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(opener->GetTransactions().empty());
}

TEST(FlowStateTests, BackCommandPopsOnlyAboveTheBase) {
    FlowFixture f;
    auto base = f.MakeState("base");
    auto modal = f.MakeState("modal", FlowStateLayer::MODAL);
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);
    // The handler is called directly, with no key involved. On the lone base it declines, so the
    // routing can go on to the global states and the last state is never popped.
    EXPECT_EQ(base->HandleBackCommand(), R::NO_ACTION);
    f.Service().PushState(modal);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(modal->HandleBackCommand(), R::EXECUTED);
    // EXECUTED only says that the pop has started; these frames complete it.
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.Service().GetActiveStackState(), base.get());
}

// The first registration wins: a second state for the same key is refused and logged, and the
// lookup still answers the first. A null state is refused as well.
TEST(FlowStateTests, RegistryRefusesDuplicatesAndAnswersNoneForMissingKeys) {
    engine::testing::TestWorld world;
    auto first = std::make_shared<TestState>("first");
    auto second = std::make_shared<TestState>("second");
    engine::ScopedLogCapture log;
    EXPECT_TRUE(FlowStateSet::AddStaticState(FlowStateType::LOBBY_MAIN, first));
    EXPECT_FALSE(FlowStateSet::AddStaticState(FlowStateType::LOBBY_MAIN, second));
    EXPECT_FALSE(FlowStateSet::AddStaticState(FlowStateType::DEBUG, nullptr));
    EXPECT_EQ(FlowStateSet::GetStaticState(FlowStateType::LOBBY_MAIN), first);
    // A missing key is no crash but a null answer plus an error naming the key, so callers have to
    // check the pointer.
    EXPECT_EQ(FlowStateSet::GetStaticState(FlowStateType::CREDITS), nullptr);
    EXPECT_TRUE(log.Contains("CREDITS", engine::LogLevel::ERROR));
    EXPECT_TRUE(log.Contains("LOBBY_MAIN is already registered", engine::LogLevel::ERROR));
    FlowStateSet::ClearStaticStates();
    EXPECT_FALSE(FlowStateSet::HasStaticState(FlowStateType::LOBBY_MAIN));
}

// Fixes the two settings this test needs: the UI is created from a template, and the layer is
// MODAL so that the state can sit above a base.
class TemplateState final : public TestState {
public:
    TemplateState(Timeline* in_timeline) : TestState("templated", in_timeline, FlowStateLayer::MODAL, UIAcquisitionMethod::INSTANTIATE) {}
};

// The UI of such a state lasts for one presentation only: it is created on push and destroyed on
// dismissal, so nothing may keep a pointer to it between rounds.
TEST(FlowStateTests, InstantiatedUIIsNewForEachPresentation) {
    FlowFixture f;
    RegisterFlowComponents(f.m_world->GetComponentRegistry());
    // The template's UIBase names its container "UI", which is the child object defined in the
    // same file.
    f.m_world.WriteData("Prefabs/UI/TestScreen.json",
                        R"({"name": "TestScreen", "components": [{"type": "UIBase", "m_UIContainer": "UI"}],
                            "children": [{"name": "UI"}]})");
    // Has no UIBase component, so a copy can be made from it but no UI can be found on that copy.
    f.m_world.WriteData("Prefabs/UI/NoUI.json", R"({"name": "NoUI"})");
    f.m_world->CreateObject("Canvas").AddComponent<UICanvasController>();
    auto base = f.MakeState("base");
    auto state = std::make_shared<TemplateState>(&f.m_timeline);
    // The path is given without the .json ending under which the file was written.
    state->m_templatePath = "Prefabs/UI/TestScreen";
    // The pop in each round needs a state underneath, because popping the only state is refused.
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);

    uint64_t previous = 0;
    for (int round = 0; round < 2; ++round) {
        f.Service().PushState(state);
        ASSERT_GT(f.SettleFrames(), 0);
        ASSERT_NE(state->GetUI(), nullptr);
        EXPECT_EQ(state->GetUI()->GetFSMState(), S::ACTIVE);
        EXPECT_EQ(state->GetUI()->GetFlowState(), state.get());
        const uint64_t id = state->GetUI()->GetSceneObject().GetInstanceId();
        // In the second round this compares with the first copy's id, which shows that a new
        // object was made and the old one not reused.
        EXPECT_NE(id, previous);
        previous = id;
        f.Service().PopState();
        ASSERT_GT(f.SettleFrames(), 0);
        EXPECT_EQ(state->GetUI(), nullptr);
        // The state has already let go of its UI; the extra frame lets the destroyed object
        // disappear from the world before it is searched for.
        f.Step();
        EXPECT_EQ(f.m_world->FindObject("TestScreen"), nullptr) << "destroyed on dismissal";
    }

    engine::ScopedLogCapture log;
    // The same state is pushed again with the faulty template. The transition must still end,
    // since a flow waiting for a UI that never comes would stay TRANSITIONING and refuse all
    // requests.
    state->m_templatePath = "Prefabs/UI/NoUI";
    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(state->GetCurrentState(), S::ACTIVE) << "a state without its UI goes on without one";
    EXPECT_TRUE(log.Contains("holds no UI", engine::LogLevel::ERROR));
    f.Step();
    EXPECT_EQ(f.m_world->FindObject("NoUI"), nullptr) << "the copy without a UI does not stay in the scene";
}

} // namespace
} // namespace game::testing
