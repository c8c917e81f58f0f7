// Flow actions against a live flow service: the READY guard, modals opened with transactions,
// the pop chains that hand a command to the opener, the scene change counter and key parsing.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "flow/FlowTransaction.h"
#include "flow/actions/FlowActions.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using R = FlowActionResult;
using T = FlowStateType;

// The bottom-first names of the stack.
std::vector<std::string> StackNames(FlowService& in_service) {
    std::vector<std::string> names;
    for (const auto& state : in_service.GetStateStack()) names.push_back(state->GetName());
    return names;
}

// A fixture whose base screen "base" (key LOBBY_MAIN) is active, with more states registered.
class ActionFixture : public FlowFixture {
public:
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow. A base that fails to settle is therefore reported, but the test body still runs.
    ActionFixture() {
        m_base = Register("base", T::LOBBY_MAIN, FlowStateLayer::MAIN);
        Service().PushState(m_base);
        EXPECT_GT(SettleFrames(), 0);
    }
    // The static actions receive only a key, so a target has to be stored in FlowStateSet before
    // an action names it. The returned pointer lets a test look at the state directly afterwards.
    std::shared_ptr<TestState> Register(const std::string& in_name, T in_key, FlowStateLayer in_layer) {
        auto state = MakeState(in_name, in_layer);
        FlowStateSet::AddStaticState(in_key, state);
        return state;
    }
    // Opens in_key as a modal of in_opener and lets it settle.
    void Open(FlowState& in_opener, T in_key) {
        // A failing ASSERT leaves only this helper, not the calling test, so a test that depends
        // on the modal checks the stack or the invocation again itself.
        ASSERT_EQ(FAPushModalStatic::Execute(in_opener, in_key), R::EXECUTED);
        ASSERT_GT(SettleFrames(), 0);
    }
    std::shared_ptr<TestState> m_base;
};

TEST(FlowActionTests, ActionsDoNothingWhileTheServiceIsNotReady) {
    ActionFixture f;
    f.Register("other", T::HAIR_SALON, FlowStateLayer::MAIN);
    f.Register("modal", T::HELP, FlowStateLayer::MODAL);
    // ChangeState only starts the transition. No frame is stepped until the end of the test, so
    // every Execute below meets the same busy service.
    f.Service().ChangeState(FlowStateSet::GetStaticState(T::HAIR_SALON));  // transitioning now
    ASSERT_FALSE(f.Service().IsReadyForStateChange());
    engine::ScopedLogCapture capture;
    EXPECT_EQ(FAChangeStateStatic::Execute(*f.m_base, T::LOBBY_MAIN), R::NOT_EXECUTED);
    EXPECT_EQ(FAPushModalStatic::Execute(*f.m_base, T::HELP), R::NOT_EXECUTED);
    EXPECT_EQ(FAPopStateStatic::Execute(*f.m_base), R::NOT_EXECUTED);
    EXPECT_EQ(FAPopAndChangeStateStatic::Execute(*f.m_base, T::HELP), R::NOT_EXECUTED);
    EXPECT_EQ(FAPopAllAndChangeStateStatic::Execute(*f.m_base, T::HELP), R::NOT_EXECUTED);
    EXPECT_EQ(FAPopAndPushStateStatic::Execute(*f.m_base, T::HELP), R::NOT_EXECUTED);
    EXPECT_EQ(FAChangeSceneStatic::Execute(*f.m_base, "Elsewhere"), R::NOT_EXECUTED);
    // The guard has to come before any bookkeeping. A refused push that had already added its
    // transaction would leave the base waiting for a modal that never opened.
    EXPECT_TRUE(f.m_base->GetTransactions().empty());
    ASSERT_GT(f.SettleFrames(), 0);
    // Only the ChangeState made before the refusals has taken effect, which shows that the refused
    // calls were dropped and not queued for later.
    EXPECT_EQ(StackNames(f.Service()), (std::vector<std::string>{"other"}));
}

TEST(FlowActionTests, ChangeStateSidelinesTheInvocationAndReplacesTheTop) {
    ActionFixture f;
    f.Register("modal", T::HELP, FlowStateLayer::MODAL);
    f.Register("modal2", T::RATE, FlowStateLayer::MODAL);
    f.Open(*f.m_base, T::HELP);
    FlowState& modal = *f.Service().GetActiveStackState();
    // A plain pointer into a transaction the opener holds. It is read again right after Execute,
    // before any frame runs, and not after settling, when the opener may have let go of it.
    FlowTransaction* invocation = modal.GetInvocationTransaction();
    ASSERT_NE(invocation, nullptr);
    EXPECT_EQ(FAChangeStateStatic::Execute(modal, T::RATE), R::EXECUTED);
    // The state changes inside Execute itself: the modal that was opened is being replaced, so its
    // transaction is set aside and not answered as approved or denied.
    EXPECT_EQ(invocation->GetState(), FlowTransaction::State::SIDELINED);
    ASSERT_GT(f.SettleFrames(), 0);
    // Only the top entry is swapped. The base below stays on the stack although the action ran on
    // a state above it.
    EXPECT_EQ(StackNames(f.Service()), (std::vector<std::string>{"base", "modal2"}));
}

TEST(FlowActionTests, PushModalOfAStackedStateKeepsAnUnansweredTransaction) {
    ActionFixture f;
    auto modal = f.Register("modal", T::HELP, FlowStateLayer::MODAL);
    f.Open(*f.m_base, T::HELP);
    ASSERT_EQ(f.m_base->GetTransactions().size(), 1u);
    // Opener and modal share one transaction object: the opener keeps it in its list and the modal
    // refers to it as its invocation.
    EXPECT_EQ(modal->GetInvocationTransaction(), f.m_base->GetTransactions()[0].get());

    // The modal is both opener and target here. It is already on the stack, so the push is
    // refused, but only after the new transaction has been attached to both roles.
    EXPECT_EQ(FAPushModalStatic::Execute(*modal, T::HELP), R::NOT_EXECUTED);
    ASSERT_EQ(modal->GetTransactions().size(), 1u);
    EXPECT_EQ(modal->GetTransactions()[0]->GetState(), FlowTransaction::State::PENDING);
    // The invocation now points at the modal's own new transaction and no longer at the one the
    // base holds. Code that reads the invocation after a refused push sees this replacement.
    EXPECT_EQ(modal->GetInvocationTransaction(), modal->GetTransactions()[0].get());
    EXPECT_TRUE(f.Service().IsReadyForStateChange());
}

TEST(FlowActionTests, PopAllAndChangeStateUnwindsEveryModalThenChangesTheBase) {
    ActionFixture f;
    f.Register("modal1", T::HELP, FlowStateLayer::MODAL);
    f.Register("modal2", T::RATE, FlowStateLayer::MODAL);
    f.Register("target", T::HAIR_SALON, FlowStateLayer::MAIN);
    f.Open(*f.m_base, T::HELP);
    // The second modal is opened by the first, not by the base, so each opener holds the
    // transaction of the state above it. The unwinding passes down this chain.
    f.Open(*f.Service().GetActiveStackState(), T::RATE);
    ASSERT_EQ(StackNames(f.Service()), (std::vector<std::string>{"base", "modal1", "modal2"}));

    // EXECUTED is returned as soon as the chain is under way. The remaining pops and the base's
    // change happen over later frames.
    EXPECT_EQ(FAPopAllAndChangeStateStatic::Execute(*f.Service().GetActiveStackState(), T::HAIR_SALON), R::EXECUTED);
    // The chain is two pops and a change, one after the other, so the test runs a generous fixed
    // number of frames before it looks at the stack.
    f.Step(200);
    EXPECT_EQ(StackNames(f.Service()), (std::vector<std::string>{"target"}));
    EXPECT_TRUE(f.Service().IsReadyForStateChange());
    // One pop per opener, the base's change last.
    const int base = f.m_timeline.IndexOf("base:DISMISSING");
    // The order matters: modal1 may begin to leave only when modal2 is completely gone, since it
    // is modal1, as the opener, that carries the command on.
    EXPECT_LT(f.m_timeline.IndexOf("modal2:DISMISSED"), f.m_timeline.IndexOf("modal1:DISMISSING"));
    EXPECT_LT(f.m_timeline.IndexOf("modal1:DISMISSED"), base);
}

TEST(FlowActionTests, PopAndChangeStateByLayer) {
    // The layer of the target, not of the caller, decides the outcome. From base and modal, a MAIN
    // target ends as just target, while a MODAL target ends as base and target.
    struct Case { FlowStateLayer m_targetLayer; std::vector<std::string> m_stack; };
    const Case k_cases[] = {
        {FlowStateLayer::MAIN, {"target"}},            // popped; the opener changes
        {FlowStateLayer::MODAL, {"base", "target"}},  // the modal changes in place
    };
    for (const Case& c : k_cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.m_targetLayer)));
        ActionFixture f;
        f.Register("modal", T::HELP, FlowStateLayer::MODAL);
        f.Register("target", T::HAIR_SALON, c.m_targetLayer);
        f.Open(*f.m_base, T::HELP);
        // Both cases return the same result, so only the stack after the frames have run tells the
        // two paths apart.
        EXPECT_EQ(FAPopAndChangeStateStatic::Execute(*f.Service().GetActiveStackState(), T::HAIR_SALON), R::EXECUTED);
        f.Step(200);
        EXPECT_EQ(StackNames(f.Service()), c.m_stack);
    }
}

TEST(FlowActionTests, PopAndPushStateLetsTheOpenerPushWithItsOwnTransaction) {
    ActionFixture f;
    f.Register("modal", T::HELP, FlowStateLayer::MODAL);
    auto next = f.Register("next", T::RATE, FlowStateLayer::MODAL);
    f.Open(*f.m_base, T::HELP);
    FlowState& modal = *f.Service().GetActiveStackState();
    EXPECT_EQ(FAPopAndPushStateStatic::Execute(modal, T::RATE), R::EXECUTED);
    f.Step(200);
    EXPECT_EQ(StackNames(f.Service()), (std::vector<std::string>{"base", "next"}));
    ASSERT_EQ(f.m_base->GetTransactions().size(), 1u);  // the cancelled one is gone
    // The popped modal passes the push down to its opener, so the new modal answers to the base.
    // If the popped modal had pushed it, the invocation would belong to a state no longer on the
    // stack.
    EXPECT_EQ(next->GetInvocationTransaction(), f.m_base->GetTransactions()[0].get());
    EXPECT_EQ(next->GetInvocationTransaction()->GetState(), FlowTransaction::State::PENDING);
}

TEST(FlowActionTests, ChangeSceneCountsOnlyAnExitItStarts) {
    ActionFixture f;
    int counted = 0;
    // The counter is found through the world's context, so it is set on this fixture's world. The
    // callback writes to a local by reference and must not be called after the test ends.
    f.m_world->GetContext().Get<FAChangeSceneStatic::Counter>().m_count = [&counted] { ++counted; };
    f.Register("other", T::HAIR_SALON, FlowStateLayer::MAIN);
    // Puts the service in a transition so that the first scene change meets the READY guard.
    f.Service().ChangeState(FlowStateSet::GetStaticState(T::HAIR_SALON));
    {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(FAChangeSceneStatic::Execute(*f.m_base, "Elsewhere"), R::NOT_EXECUTED);
    }
    EXPECT_EQ(counted, 0);
    ASSERT_GT(f.SettleFrames(), 0);
    // Runs on the state now on top, since the base was replaced by the change above.
    EXPECT_EQ(FAChangeSceneStatic::Execute(*f.Service().GetActiveStackState(), "Elsewhere"), R::EXECUTED);
    EXPECT_EQ(counted, 1);
    // Checked without stepping a frame: the exit begins inside Execute, together with the count.
    EXPECT_EQ(f.Service().GetFSMState(), FlowFSM::State::EXITING_SCENE);
}

TEST(FlowActionTests, MessagesAndRequeuedPressesReachTheirState) {
    ActionFixture f;
    EXPECT_EQ(FAGenericMessageCommand("hello").Execute(*f.m_base), R::EXECUTED);
    EXPECT_EQ(f.m_base->m_messages, (std::vector<std::string>{"hello"}));

    // A press queued again on the base is processed in its next ACTIVE update.
    engine::SceneObject& button = f.m_world->CreateObject("Button");
    auto* controller = button.AddComponent<CountingController>();
    auto* action = button.AddComponent<ScriptedActionMono>();
    auto other = f.MakeState("other");
    // The command carries its own target state and controller. The state later passed to Execute
    // is one that was never pushed, yet the press still arrives at the base.
    FAAddInteractionControllerCommand command(f.m_base, *controller);
    EXPECT_EQ(command.Execute(*other), R::EXECUTED);
    f.Step();
    EXPECT_EQ(action->m_runs, 1);

    // Once the controller is gone the command refuses.
    f.m_world->Destroy(button);
    f.Step();
    engine::ScopedLogCapture capture;
    // The same command object has outlived its controller, so it has to notice the loss itself and
    // refuse, not reach through the reference it was built with.
    EXPECT_EQ(command.Execute(*other), R::NOT_EXECUTED);
}

TEST(FlowActionTests, ComponentsParseTheirKeyByExactName) {
    struct Case { const char* m_text; T m_parsed; };
    // Matching is case-sensitive. The text NONE ends as the same value as a failed match and is
    // reported like one, so it cannot be used to say that no target is wanted.
    const Case k_cases[] = {{"HAIR_SALON", T::HAIR_SALON}, {"hair_salon", T::NONE}, {"", T::NONE}, {"NONE", T::NONE}};
    FlowFixture f;
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_text);
        engine::ScopedLogCapture capture;
        engine::SceneObject& object = f.m_world->CreateObject("Widget");
        // The object is inactive while the component is added, so the text is in place before
        // activation parses it. On an active object the field would still be empty at that moment.
        object.SetActive(false);
        auto* action = object.AddComponent<FAChangeState>();
        action->m_changeToState = c.m_text;
        object.SetActive(true);
        EXPECT_EQ(action->m_changeToStateParsed, c.m_parsed);
        EXPECT_EQ(capture.Contains("names no flow state key"), c.m_parsed == T::NONE);
    }
    FAChangeState set;
    // The setter keeps text and parsed key in step by itself. This action sits on no scene object,
    // so no activation could have done the parsing.
    set.SetChangeState(T::SELFIE);
    EXPECT_EQ(set.m_changeToState, "SELFIE");
    EXPECT_EQ(set.m_changeToStateParsed, T::SELFIE);
}

} // namespace
} // namespace game::testing
