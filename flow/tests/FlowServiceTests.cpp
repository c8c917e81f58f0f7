// Frame-by-frame transitions of the flow service: pushes, changes with each curtain behaviour,
// pops, global states, the scene exit and the guards on requests made while not READY.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "flow/FlowStateSet.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneService.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using S = FlowStateFSM::State;

// Flattens the three callbacks into one ordered list of strings, so a single comparison checks
// which calls came, in what order and with which states. A transition from base to modal is stored
// as "transition base>modal".
class RecordingListener final : public IFlowServiceListener {
public:
    std::vector<std::string> m_calls;
    // A missing side becomes the text "null", which is how the first push onto an empty stack
    // shows up as "transition null>a" instead of dereferencing nothing.
    static std::string NameOf(FlowState* in_state) { return in_state != nullptr ? in_state->GetName() : "null"; }
    void OnReady(FlowState* in_top) override { m_calls.push_back("ready " + NameOf(in_top)); }
    void OnTransition(FlowState* in_from, FlowState* in_to) override {
        m_calls.push_back("transition " + NameOf(in_from) + ">" + NameOf(in_to));
    }
    void OnSceneTransition(const std::string& in_scene) override { m_calls.push_back("scene " + in_scene); }
};

// Walks one push a frame at a time. The state has no UI, so nothing holds it in PRESENTING: the
// first update ends with it PRESENTED and the second makes it ACTIVE and the service READY.
TEST(FlowServiceTests, PushOntoEmptyStackPresentsThenActivates) {
    FlowFixture f;
    RecordingListener listener;
    f.Service().AddListener(&listener);
    auto a = f.MakeState("a");

    f.Service().PushState(a);
    // Both checks run before any Step, so the switch to TRANSITIONING and the state's link to its
    // service must happen inside PushState itself. That is what lets a second request in the same
    // frame be refused.
    EXPECT_EQ(f.Service().GetFSMState(), FlowFSM::State::TRANSITIONING);
    EXPECT_EQ(a->GetFlowService(), &f.Service());
    f.Step();
    EXPECT_EQ(a->GetCurrentState(), S::PRESENTED);  // presented in the first update, no UI
    // A state that is PRESENTED but not yet ACTIVE does not count as the active one, so callers
    // get null during this frame.
    EXPECT_EQ(f.Service().GetActiveStackState(), nullptr);
    f.Step();
    EXPECT_EQ(a->GetCurrentState(), S::ACTIVE);
    EXPECT_EQ(f.Service().GetActiveStackState(), a.get());
    EXPECT_TRUE(f.Service().IsReadyForStateChange());
    EXPECT_EQ(listener.m_calls, (std::vector<std::string>{"transition null>a", "ready a"}));
}

// The curtain and the two sides of a CHANGE, for each behaviour of each side.
TEST(FlowServiceTests, ChangeOrdersBothSidesAgainstTheCurtain) {
    using C = CurtainBehaviour;
    // m_dismiss goes to the outgoing state a and m_present to the incoming state b. For the
    // curtain itself PRESENTED means closed and DISMISSED means open, which is easy to read the
    // wrong way round below.
    struct Case { C m_dismiss; C m_present; };
    // The three matching pairs cover each behaviour on each side. The two mixed pairs show that
    // the sides are read independently, so BEFORE on one does not drag the other along.
    const Case k_cases[] = {{C::CHANGE_BEFORE, C::CHANGE_BEFORE}, {C::CHANGE_DURING, C::CHANGE_DURING},
                            {C::CHANGE_AFTER, C::CHANGE_AFTER}, {C::CHANGE_BEFORE, C::CHANGE_AFTER},
                            {C::CHANGE_AFTER, C::CHANGE_BEFORE}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.m_dismiss)) + "/" + std::string(engine::EnumToName(c.m_present)));
        FlowFixture f;
        JournalUI& curtain = f.MakeUI("curtain");
        // The curtain needs these frames to finish initialising. It has to rest in DISMISSED
        // before it is handed to the service, or the change would start with a curtain that is
        // still moving.
        f.Step(2);
        ASSERT_EQ(curtain.GetFSMState(), S::DISMISSED);
        f.Service().SetCurtainUI(&curtain);
        auto a = f.MakeState("a");
        auto b = f.MakeState("b");
        // This is the only request for a closed curtain in the case, since b keeps
        // m_requirePresent at false. One side asking is enough to bring the curtain into the whole
        // change.
        a->m_requireDismiss = true;
        a->m_dismissBehaviour = c.m_dismiss;
        b->m_presentBehaviour = c.m_present;
        f.Service().PushState(a);
        ASSERT_GT(f.SettleFrames(), 0);
        // IndexOf answers the first match, so entries from the setup, such as the curtain's
        // initial DISMISSED, would be found in place of those the change produces.
        f.m_timeline.m_events.clear();

        f.Service().ChangeState(b);
        ASSERT_GT(f.SettleFrames(), 0);
        const Timeline& t = f.m_timeline;
        const int closed = t.IndexOf("curtain:PRESENTED");
        const int opening = t.IndexOf("curtain:DISMISSING");
        // A missing event has index -1, which would pass the "less than" checks below without
        // proving anything. Both positions are therefore asserted first.
        ASSERT_GE(closed, 0);
        ASSERT_GE(opening, 0);
        // Outgoing side. BEFORE wants the curtain fully closed before a starts to leave, and AFTER
        // wants a gone before the curtain starts to close. DURING compares frames and not indexes,
        // because the order of the two entries inside that one frame is not part of the rule.
        switch (c.m_dismiss) {
            case C::CHANGE_BEFORE: EXPECT_LT(closed, t.IndexOf("a:DISMISSING")); break;
            case C::CHANGE_DURING: EXPECT_EQ(t.FrameOf("curtain:PRESENTING"), t.FrameOf("a:DISMISSING")); break;
            case C::CHANGE_AFTER: EXPECT_LT(t.IndexOf("a:DISMISSED"), t.IndexOf("curtain:PRESENTING")); break;
        }
        EXPECT_LT(t.IndexOf("a:DISMISSED"), opening) << "the curtain opens only once the outgoing side is done";
        // The search starts at the opening, so this is the end of that same opening movement.
        const int reopened = t.IndexOf("curtain:DISMISSED", opening);
        // Incoming side, measured against the opening. Here BEFORE means the curtain is open again
        // before b starts presenting, while AFTER means b is already PRESENTED behind the closed
        // curtain when it begins to open.
        switch (c.m_present) {
            case C::CHANGE_BEFORE: EXPECT_LT(reopened, t.IndexOf("b:PRESENTING")); break;
            case C::CHANGE_DURING: EXPECT_EQ(t.FrameOf("curtain:DISMISSING"), t.FrameOf("b:PRESENTING")); break;
            case C::CHANGE_AFTER: EXPECT_LT(t.IndexOf("b:PRESENTED"), opening); break;
        }
        // Seen closed once: activated and deactivated exactly once in the transition.
        EXPECT_EQ(t.Count("curtain:ACTIVE"), 1);
        EXPECT_EQ(t.Count("curtain:DEACTIVATED"), 1);
        // The closed curtain is activated and deactivated within one frame, so it never stays
        // ACTIVE across an update.
        EXPECT_EQ(t.FrameOf("curtain:ACTIVE"), t.FrameOf("curtain:DEACTIVATED"));
        EXPECT_EQ(curtain.GetFSMState(), S::DISMISSED);
        EXPECT_EQ(a->GetCurrentState(), S::DISMISSED);
        // A state replaced by a change is released completely: it loses its link to the service,
        // and the stack still holds one entry, now b.
        EXPECT_EQ(a->GetFlowService(), nullptr);
        EXPECT_EQ(b->GetCurrentState(), S::ACTIVE);
        ASSERT_EQ(f.Service().GetStateStack().size(), 1u);
        EXPECT_EQ(f.Service().GetActiveStackState(), b.get());
    }
}

// Runs the same change twice, with only the outgoing state's permission differing, to show that
// this flag alone decides whether the two sides may overlap.
TEST(FlowServiceTests, AllowOtherStatesToPresentDuringDismissal) {
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        FlowFixture f;
        auto a = f.MakeState("a");
        auto b = f.MakeState("b");
        // Stretches the dismissal so that an overlap can be seen. The counter starts at 3, three
        // updates return early while it drops to 0, and the fourth lets the base class finish.
        a->m_dismissFrames = 3;
        a->m_allowOthers = allow;
        f.Service().PushState(a);
        ASSERT_GT(f.SettleFrames(), 0);
        f.Service().ChangeState(b);
        ASSERT_GT(f.SettleFrames(), 0);
        // With permission, b:PRESENTING is journaled before a:DISMISSED; without it the order is
        // reversed. Indexes are compared because they still tell the two apart if they fall in one
        // frame.
        const bool presentedEarly = f.m_timeline.IndexOf("b:PRESENTING") < f.m_timeline.IndexOf("a:DISMISSED");
        EXPECT_EQ(presentedEarly, allow);
        EXPECT_EQ(b->GetCurrentState(), S::ACTIVE);
    }
}

// Follows a modal over a base state and back. The base must pass through BACKGROUNDED and
// FOREGROUNDING, keeping its place on the stack throughout, and is never presented a second time.
TEST(FlowServiceTests, PopForegroundsTheStateBelow) {
    FlowFixture f;
    RecordingListener listener;
    auto base = f.MakeState("base");
    auto modal = f.MakeState("modal", FlowStateLayer::MODAL);
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);
    f.Service().PushState(modal);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(base->GetCurrentState(), S::BACKGROUNDED);
    // Lookup by layer searches below the top as well, so the backgrounded base is still found.
    // Layer indexes count from the bottom: base is 0, modal is 1.
    EXPECT_EQ(f.Service().GetStateInStack(FlowStateLayer::MAIN), base.get());
    EXPECT_EQ(f.Service().GetLayerIndexInStack(FlowStateLayer::MODAL), 1);

    // Added only now so that the list holds the pop alone and not the two pushes of the setup.
    f.Service().AddListener(&listener);
    f.m_timeline.m_events.clear();
    // The modal loses its stack place and its service link inside this call, although its
    // dismissal takes further frames. Code running in those frames cannot reach the service
    // through the leaving state.
    f.Service().PopState();
    EXPECT_EQ(f.Service().GetStateStack().size(), 1u) << "the top leaves the stack at once";
    EXPECT_EQ(modal->GetFlowService(), nullptr);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(modal->GetCurrentState(), S::DISMISSED);
    EXPECT_EQ(base->GetCurrentState(), S::ACTIVE);
    EXPECT_GE(f.m_timeline.IndexOf("base:FOREGROUNDING"), 0);
    // An index of -1 is the proof of absence here, and it depends on the timeline having been
    // cleared after the setup, in which base did present.
    EXPECT_EQ(f.m_timeline.IndexOf("base:PRESENTING"), -1) << "foregrounded, not presented";
    EXPECT_EQ(listener.m_calls, (std::vector<std::string>{"transition modal>base", "ready base"}));
    EXPECT_EQ(f.Service().GetStateInStack(FlowStateLayer::MODAL), nullptr);
}

// Global states live beside the stack: they are added and removed without a transition and have
// their own list. Removal only takes hold for a state that has stopped being ACTIVE.
TEST(FlowServiceTests, GlobalStatesActivateAndLeaveOnceDismissed) {
    FlowFixture f;
    auto global = f.MakeState("global", FlowStateLayer::GLOBAL);
    f.Service().AddGlobalState(global);
    // Presenting starts inside AddGlobalState, and the state may already execute at that point,
    // before it is ACTIVE.
    EXPECT_EQ(global->GetCurrentState(), S::PRESENTING);
    EXPECT_TRUE(f.Service().CanStateExecute(global.get()));
    f.Step();
    EXPECT_EQ(global->GetCurrentState(), S::ACTIVE) << "activated by the update that finds it PRESENTED";

    f.Service().RemoveGlobalState(*global);  // ACTIVE: no effect yet
    // Three updates show that the entry stays put, and not merely that its removal is late by a
    // frame.
    f.Step(3);
    EXPECT_EQ(f.Service().GetGlobalStates().size(), 1u);
    // Deactivating first is the required order. After it, the same removal call empties the list
    // within one Step, and the state loses both its service link and its right to execute.
    global->Deactivate();
    f.Service().RemoveGlobalState(*global);
    f.Step();
    EXPECT_TRUE(f.Service().GetGlobalStates().empty());
    EXPECT_EQ(global->GetFlowService(), nullptr);
    EXPECT_FALSE(f.Service().CanStateExecute(global.get()));
}

// Requests while not READY are refused before they touch the running transition.
TEST(FlowServiceTests, RequestsWhileTransitioningChangeNothing) {
    // The push of modal is started but not stepped, so all four requests arrive in the middle of
    // it. Afterwards the push must finish as if nothing had been asked.
    FlowFixture f;
    auto base = f.MakeState("base");
    auto modal = f.MakeState("modal");
    auto other = f.MakeState("other");
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);
    f.Service().PushState(modal);
    ASSERT_EQ(f.Service().GetFSMState(), FlowFSM::State::TRANSITIONING);

    // Capturing starts after the setup, so the count of 4 stands for the four requests below, one
    // warning each.
    engine::ScopedLogCapture log;
    f.Service().ChangeState(other);
    f.Service().PushState(other);
    f.Service().PopState();
    f.Service().ChangeScene("Elsewhere");
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 4);
    EXPECT_TRUE(log.Contains("FlowService::PopState"));
    // The running transition keeps its type. The stack still has one entry because modal joins it
    // during the transition, not when PushState is called; once settled the size is 2.
    EXPECT_EQ(f.Service().GetTransitionType(), FlowService::TransitionType::PUSH);
    EXPECT_EQ(f.Service().GetStateStack().size(), 1u);
    // A refused state must not be linked to the service, or it would look owned by a flow that
    // never took it.
    EXPECT_EQ(other->GetFlowService(), nullptr);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.Service().GetActiveStackState(), modal.get());
    EXPECT_EQ(f.Service().GetStateStack().size(), 2u);
    // The refused scene change leaves no name behind that the scene service could act on later.
    EXPECT_TRUE(GlobalDirector::Service<SceneService>()->GetPendingScene().empty());
}

// Covers requests refused for their content while the service is READY. A refusal must not leave
// it TRANSITIONING, since every later request would then be turned away too.
TEST(FlowServiceTests, RefusedRequestsLeaveTheFlowReady) {
    FlowFixture f;
    auto base = f.MakeState("base");
    engine::ScopedLogCapture log;
    f.Service().PopState();             // empty stack
    f.Service().ChangeState(base);      // nothing to replace
    f.Service().PushState(nullptr);
    EXPECT_TRUE(f.Service().IsReadyForStateChange());
    f.Service().PushState(base);
    // The valid push between the refusals has to log nothing at these levels: three refusals
    // before it and two after it make up the 5 counted at the end.
    ASSERT_GT(f.SettleFrames(), 0);
    f.Service().PopState();             // the only state
    f.Service().PushState(base);        // already on the stack
    EXPECT_TRUE(f.Service().IsReadyForStateChange());
    EXPECT_EQ(base->GetCurrentState(), S::ACTIVE);
    // Warnings and errors are added together, so the test fixes that each refusal is reported but
    // not at which level.
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 5);
}

TEST(FlowServiceTests, SceneExitClosesTheCurtainThenLeaves) {
    // An empty scene name asks to quit and any other name asks for a load. Both share the curtain
    // sequence and differ only in what follows it.
    struct Case { std::string m_scene; bool m_quits; };
    for (const Case& c : {Case{"", true}, Case{"Elsewhere", false}}) {
        SCOPED_TRACE(c.m_scene);
        FlowFixture f;
        RecordingListener listener;
        JournalUI& curtain = f.MakeUI("curtain");
        f.Step(2);
        f.Service().SetCurtainUI(&curtain);
        auto base = f.MakeState("base");
        f.Service().PushState(base);
        ASSERT_GT(f.SettleFrames(), 0);
        FlowStateSet::AddStaticState(FlowStateType::LOBBY_MAIN, base);
        f.Service().AddListener(&listener);

        f.Service().ChangeScene(c.m_scene);
        // The state is shut off inside the call, while the curtain does not move until the next
        // update. No press can reach base while the exit is pending.
        EXPECT_EQ(base->GetCurrentState(), S::DEACTIVATED);
        EXPECT_EQ(curtain.GetFSMState(), S::DISMISSED);
        f.Step();  // the curtain starts closing; the scene waits for it
        EXPECT_EQ(curtain.GetFSMState(), S::PRESENTED);
        SceneService& scenes = *GlobalDirector::Service<SceneService>();
        // The curtain has just closed, yet neither a quit nor a load may be requested in this
        // frame; the request follows in the next one.
        EXPECT_FALSE(scenes.IsQuitRequested() || !scenes.GetPendingScene().empty());
        f.Step();
        EXPECT_EQ(scenes.IsQuitRequested(), c.m_quits);
        EXPECT_EQ(scenes.GetPendingScene(), c.m_scene);
        // On a load the static states are dropped, because they belong to the scene being left. On
        // a quit they stay registered at this point.
        EXPECT_EQ(FlowStateSet::HasStaticState(FlowStateType::LOBBY_MAIN), c.m_quits) << "the registry is cleared before a load";
        EXPECT_EQ(listener.m_calls, (std::vector<std::string>{"scene " + c.m_scene}));
        f.Step(2);  // the scene service disposes the scene's director, then quits or loads
        // The fixture's m_service is a raw pointer to a service held by the disposed director, so
        // from here on only base and the world are used, not f.Service().
        EXPECT_EQ(base->GetFlowService(), nullptr);
        EXPECT_EQ(f.m_world->IsQuitRequested(), c.m_quits);
        if (!c.m_quits) {
            EXPECT_EQ(f.m_world->GetActiveSceneName(), "Elsewhere");
        }
    }
}

// A scene that starts behind a closed curtain opens it against its first state.
TEST(FlowServiceTests, FirstTransitionOpensACurtainLeftClosed) {
    // No state here asks for a closed curtain. The curtain is opened only because it is found
    // closed when the first transition runs.
    FlowFixture f;
    JournalUI& curtain = f.MakeUI("curtain");
    f.Step(2);
    // Closed by hand before the service knows of it, so that SetCurtainUI receives a curtain
    // already PRESENTED.
    curtain.Present();
    f.Step(2);
    ASSERT_EQ(curtain.GetFSMState(), S::PRESENTED);
    f.Service().SetCurtainUI(&curtain);
    f.m_timeline.m_events.clear();
    auto first = f.MakeState("first");
    f.Service().PushState(first);
    ASSERT_GT(f.SettleFrames(), 0);
    // Even a curtain the service did not close itself passes through ACTIVE once before it opens,
    // as in an ordinary change.
    EXPECT_EQ(f.m_timeline.Count("curtain:ACTIVE"), 1);
    EXPECT_EQ(curtain.GetFSMState(), S::DISMISSED);
    EXPECT_EQ(first->GetCurrentState(), S::ACTIVE);
}

// An outside holder can block the states' interactions, one holder at a time, until it lets go or
// a transition takes the hold away.
TEST(FlowServiceTests, ExternalEngagementIsForcedOffByTransitions) {
    struct Engager final : IFlowServiceExternalEngage {
        FlowService* m_service = nullptr;
        // Starts as true so that the final check also fails if the callback never runs.
        bool m_stillHeldWhenTold = true;
        int m_forced = 0;
        std::string GetName() const override { return "engager"; }
        void OnForcedDisengage() override {
            ++m_forced;
            // Asks the service from inside the callback. The answer shows whether the hold is
            // already released, which matters to a holder that reacts by using the service again.
            m_stillHeldWhenTold = !m_service->ShouldStatesProcessInteractions();
        }
    };
    FlowFixture f;
    Engager engager, other;
    engager.m_service = &f.Service();
    EXPECT_TRUE(f.Service().TryExternalEngage(&engager));
    EXPECT_FALSE(f.Service().TryExternalEngage(&other));
    EXPECT_FALSE(f.Service().ShouldStatesProcessInteractions());
    f.Service().ExternalDisengage(&other);  // not the holder: nothing
    EXPECT_FALSE(f.Service().ShouldStatesProcessInteractions());
    // No Step follows: the hold is broken inside PushState, and the interactions are free again as
    // soon as it returns.
    f.Service().PushState(f.MakeState("a"));
    EXPECT_EQ(engager.m_forced, 1);
    EXPECT_FALSE(engager.m_stillHeldWhenTold) << "the holder is cleared before it is told";
    EXPECT_TRUE(f.Service().ShouldStatesProcessInteractions());
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// Counts each offer of the back key and answers with m_consume; true ends the routing, so neither
// the top state nor the global states see the key.
class ConsumingIntercept final : public IFlowServiceBackCommandIntercept {
public:
    bool m_consume = false;
    int m_calls = 0;
    bool HandleBackCommand() override {
        ++m_calls;
        return m_consume;
    }
};

// The back key: the intercept first, then the top, then every global state when the top
// answers NO_ACTION.
TEST(FlowServiceTests, BackKeyRouting) {
    // m_top is the scripted answer of the top state, and an empty optional leaves the default
    // handling in place. In the row with NO_ACTION the key passes the intercept, then base, then
    // both global states, giving one call each.
    struct Case { bool m_intercept; std::optional<FlowActionResult> m_top; int m_topCalls; int m_globalCalls; };
    const Case k_cases[] = {
        {true, FlowActionResult::NO_ACTION, 0, 0},
        {false, FlowActionResult::NOT_EXECUTED, 1, 0},
        {false, FlowActionResult::EXECUTED, 1, 0},
        {false, FlowActionResult::NO_ACTION, 1, 1},
        {false, std::nullopt, 1, 1},  // the default on the lone base state passes the key on
    };
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_top ? std::string(engine::EnumToName(*c.m_top)) : "default");
        FlowFixture f;
        engine::Input input(f.m_world.GetWorld());
        ConsumingIntercept intercept;
        intercept.m_consume = c.m_intercept;
        f.Service().SetBackCommandIntercept(&intercept);
        auto base = f.MakeState("base");
        base->m_backResult = c.m_top;
        auto first = f.MakeState("first", FlowStateLayer::GLOBAL);
        auto second = f.MakeState("second", FlowStateLayer::GLOBAL);
        // Both answer EXECUTED on purpose: the first one's success must not keep the key from the
        // second.
        first->m_backResult = second->m_backResult = FlowActionResult::EXECUTED;
        f.Service().AddGlobalState(first);
        f.Service().AddGlobalState(second);
        f.Service().PushState(base);
        ASSERT_GT(f.SettleFrames(), 0);

        // The key is pressed for one frame and released for the next. One intercept call over both
        // frames shows that only the press is routed.
        input.Key(engine::KeyCode::ESCAPE, true);
        f.Step();
        input.Key(engine::KeyCode::ESCAPE, false);
        f.Step();
        EXPECT_EQ(intercept.m_calls, 1);
        EXPECT_EQ(base->m_backCalls, c.m_topCalls);
        EXPECT_EQ(first->m_backCalls, c.m_globalCalls);
        EXPECT_EQ(second->m_backCalls, c.m_globalCalls) << "every global state gets the key";
    }
}

// A back key that arrives during a transition is lost, not saved for later. Once the push is done,
// modal is still on top and a new press is needed to close it.
TEST(FlowServiceTests, BackKeyPopsTheModalAndIsIgnoredDuringTransitions) {
    FlowFixture f;
    engine::Input input(f.m_world.GetWorld());
    auto base = f.MakeState("base");
    auto modal = f.MakeState("modal", FlowStateLayer::MODAL);
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);
    f.Service().PushState(modal);
    input.Key(engine::KeyCode::ESCAPE, true);  // arrives while the push runs
    f.Step();
    // Released here so that the next press counts as a new one.
    input.Key(engine::KeyCode::ESCAPE, false);
    EXPECT_EQ(modal->m_backCalls, 0);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.Service().GetActiveStackState(), modal.get());

    input.Key(engine::KeyCode::ESCAPE, true);
    f.Step();
    input.Key(engine::KeyCode::ESCAPE, false);
    EXPECT_EQ(modal->m_backCalls, 1);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(f.Service().GetActiveStackState(), base.get()) << "the default back handling pops the modal";
}

// The service has to notice by itself that a client is gone. None of the three destroyed clients
// is unregistered first, so a plain stored pointer would lead to a call on freed memory.
TEST(FlowServiceTests, ClientsThatGoWithoutRemovingThemselvesAreNeverCalled) {
    FlowFixture f;
    RecordingListener kept;
    auto gone = std::make_unique<RecordingListener>();
    f.Service().AddListener(gone.get());
    f.Service().AddListener(&kept);
    auto intercept = std::make_unique<ConsumingIntercept>();
    intercept->m_consume = true;
    f.Service().SetBackCommandIntercept(intercept.get());
    struct Engager final : IFlowServiceExternalEngage {
        std::string GetName() const override { return "engager"; }
        // Any call fails the test, including the forced disengagement that the push below would
        // bring to a living holder.
        void OnForcedDisengage() override { ADD_FAILURE() << "a gone engager is told"; }
    };
    auto engager = std::make_unique<Engager>();
    ASSERT_TRUE(f.Service().TryExternalEngage(engager.get()));
    // Heap ownership lets the clients end here, while the service that knows them lives on.
    gone.reset();
    intercept.reset();
    engager.reset();

    EXPECT_TRUE(f.Service().ShouldStatesProcessInteractions()) << "a gone holder holds nothing";
    auto base = f.MakeState("base");
    f.Service().PushState(base);  // transition and ready: only the live listener hears them
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_EQ(kept.m_calls, (std::vector<std::string>{"transition null>base", "ready base"}));
    f.Service().RemoveListener(&kept);
}

} // namespace
} // namespace game::testing
