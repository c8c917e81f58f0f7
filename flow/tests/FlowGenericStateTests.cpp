// The ready-made states and their views: message tables, timed states, the OK and yes/no dialogs
// answering their opener, the alert box, the waiting screen, the debug menu and the back-key dialogs,
// built from the packaged templates and texts.

#include "FlowTestSupport.h"

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/FlowTransaction.h"
#include "flow/IFlowAction.h"
#include "flow/UIAppear.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UIWaitingController.h"
#include "flow/actions/FAGenericMessage.h"
#include "flow/dialogs/UIDialogs.h"
#include "flow/states/FSDialogs.h"
#include "flow/states/FSGeneric.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/SceneService.h"
#include "framework/data/LocalisationService.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using R = FlowActionResult;
using S = FlowStateFSM::State;
using TS = FlowTransaction::State;

// Step counts below are seconds divided by this value and cut to a whole number, so 2.5 seconds is
// about 125 frames and rounding may drop one. The checks leave enough margin for that.
constexpr float k_frame = 0.02f;  // the test world's frame step

// A flow with a main canvas, the packaged dialog templates and texts, and an active base screen.
class DialogFixture : public FlowFixture {
public:
    // The order counts: component types are registered before templates that name them are built,
    // files are written before the texts are loaded, and the canvas exists before a state that may
    // need it is pushed.
    DialogFixture() {
        engine::RegisterEngineComponents(m_world->GetComponentRegistry());
        for (const char* path : {"Prefabs/UI/UIOkDialog.json", "Prefabs/UI/UIYesNoDialog.json", "Prefabs/UI/UIAlertBox.json",
                                 "Prefabs/UI/DebugCommands.json", "Prefabs/UI/UIWaitingScreen.json", "Prefabs/UI/UIWaitingController.json",
                                 "Text/MasterText.English.json", "Fonts/FontSet.json", "Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf",
                                 "UIAtlas/Dialogs.atlas", "UIAtlas/Dialogs.png", "UIAtlas/Flow.atlas", "UIAtlas/Flow.png"}) {
            // Copies the real packaged file into the test world, so the tests break when a
            // template loses a button or a text key that the code looks up by name.
            const std::string data = ReadPackaged(path);
            EXPECT_FALSE(data.empty()) << path;
            m_world.WriteData(path, data);
        }
        GlobalDirector::Service<LocalisationService>()->LoadResource();
        engine::SceneObject& canvas = m_world->CreateObject("Canvas", nullptr, true);
        canvas.AddComponent<engine::Canvas>();
        // Tests reach the canvas through UICanvasController::GetMain, which needs this component
        // to be present.
        canvas.AddComponent<UICanvasController>();
        m_base = MakeState("base");
        Service().PushState(m_base);
        EXPECT_GT(SettleFrames(), 0);
    }
    // Opens in_modal from the base with a fresh transaction and lets it settle.
    std::shared_ptr<FlowTransaction> Open(const std::shared_ptr<FlowState>& in_modal) {
        // The transaction is attached to both sides before the push, so the modal already knows
        // whom to answer when it is presented. Returning it lets a caller follow the answer.
        auto transaction = std::make_shared<FlowTransaction>();
        m_base->AddTransaction(transaction);
        in_modal->SetInvocationTransaction(transaction);
        Service().PushState(in_modal);
        EXPECT_GT(SettleFrames(), 0);
        return transaction;
    }
    void Press(engine::SceneObject& in_root, const char* in_button) {
        engine::SceneObject* button = SceneObjectUtils::FindChildByName(in_root, in_button);
        ASSERT_NE(button, nullptr) << in_button;
        // Calls the controller directly, without pointer input. The press takes effect in a later
        // update, so callers step frames before they look for a result.
        button->GetComponent<UIButtonInteractionController>()->OnPress();
    }
    std::shared_ptr<TestState> m_base;
};

class CountingTimed final : public FSGTimed {
public:
    CountingTimed(float in_duration, bool in_skippable) : FSGTimed(FlowStateType::TUTORIAL, FlowStateLayer::MODAL, "timed", in_duration, in_skippable) {}
    int m_expiries = 0;

protected:
    // Overrides the expiry hook with a bare count, so an expired state stays on the stack and
    // repeated expiries can be seen.
    void OnTimerExpired() override { ++m_expiries; }
};

TEST(FlowGenericStateTests, GenericStatesAnswerTheirConstructorArgumentsAndMessageTable) {
    FlowFixture f;
    int runs = 0;
    FSGMAD::MessageTable table;
    // The unusual result EXECUTED_PARTIAL shows that the state passes the action's own answer
    // through and does not turn it into a plain EXECUTED.
    table["go"] = std::make_unique<ScriptedAction>(R::EXECUTED_PARTIAL, &runs);
    FSGMAD state(FlowStateType::HELP, FlowStateLayer::MODAL, "help", std::move(table));
    EXPECT_EQ(state.GetFlowStateType(), FlowStateType::HELP);
    EXPECT_EQ(state.GetFlowStateLayer(), FlowStateLayer::MODAL);
    EXPECT_EQ(state.GetName(), "help");
    // The state has never been pushed, so it is still DISMISSED. The message table answers all the
    // same, because it does not depend on the life cycle.
    EXPECT_EQ(state.GetCurrentState(), S::DISMISSED);
    EXPECT_EQ(state.HandleGenericMessage("go"), R::EXECUTED_PARTIAL);
    // A message missing from the table gives NO_ACTION, which differs from the NOT_EXECUTED of an
    // action that was found but refused.
    EXPECT_EQ(state.HandleGenericMessage("other"), R::NO_ACTION);
    EXPECT_EQ(runs, 1);
}

TEST(FlowGenericStateTests, TimedStateExpiresOnAppTimeAndRestartsOnActivation) {
    FlowFixture f;
    auto base = f.MakeState("base");
    f.Service().PushState(base);
    ASSERT_GT(f.SettleFrames(), 0);
    auto timed = std::make_shared<CountingTimed>(0.5f, true);
    f.Service().PushState(timed);
    ASSERT_GT(f.SettleFrames(), 0);
    const float start = timed->GetTimer();
    // Half a second of duration plus half a second extra puts the expiry at about 1.0 seconds.
    // Without the extra time it would fall inside the 0.9 seconds stepped next.
    timed->AddExtraTime(0.5f);
    const int frames = static_cast<int>(0.9f / k_frame);
    f.Step(frames);
    EXPECT_EQ(timed->m_expiries, 0) << "extra time postpones the expiry; timer " << timed->GetTimer() << " from " << start;
    // Brings the total to about 1.1 seconds, a few frames beyond the expiry, which is enough to
    // see the hook called more than once.
    f.Step(static_cast<int>(0.2f / k_frame));
    EXPECT_GT(timed->m_expiries, 1);  // every expired ACTIVE frame

    // Extra time given while not ACTIVE is lost: activation restarts at the duration.
    f.Service().PopState();
    ASSERT_GT(f.SettleFrames(), 0);
    // The state is off the stack but kept alive by the test's pointer, so the same object can be
    // pushed a second time.
    timed->AddExtraTime(10.0f);
    f.Service().PushState(timed);
    ASSERT_GT(f.SettleFrames(), 0);
    // An upper bound and not an exact value, because frames spent settling may already have used
    // part of the duration. Had the ten seconds survived, the timer would be far above it.
    EXPECT_LE(timed->GetTimer(), 0.5f);
}

TEST(FlowGenericStateTests, OnlySkippableTimedStatesProcessPresses) {
    for (const bool skippable : {true, false}) {
        SCOPED_TRACE(skippable);
        FlowFixture f;
        // Five seconds is far longer than the few frames of this test, so the timer cannot expire
        // and blur the result.
        auto timed = std::make_shared<CountingTimed>(5.0f, skippable);
        f.Service().PushState(timed);
        ASSERT_GT(f.SettleFrames(), 0);
        engine::SceneObject& button = f.m_world->CreateObject("Button");
        auto* controller = button.AddComponent<CountingController>();
        auto* action = button.AddComponent<ScriptedActionMono>();
        // The press is handed over in the same way in both cases. The skippable flag decides
        // whether the state's update lets it run its action.
        timed->AddInteraction(*controller);
        f.Step();
        EXPECT_EQ(action->m_runs, skippable ? 1 : 0);
    }
}

TEST(FlowGenericStateTests, YesNoDialogApprovesOnConfirmAndDeniesOnPlainPop) {
    struct Case { const char* m_button; TS m_answer; int m_approvedRuns; int m_deniedRuns; };
    // Confirming is the only way to APPROVED. The no button merely pops the dialog, and a
    // transaction still open at that point is answered as DENIED.
    const Case k_cases[] = {{"YesButton", TS::APPROVED, 1, 0}, {"NoButton", TS::DENIED, 0, 1}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_button);
        DialogFixture f;
        // The last list fills the placeholders of the body text, which is why the body checked
        // below reads just 42. The title takes no arguments, so its list is empty.
        auto dialog = std::make_shared<FSYesNoDialog>("TITLE_EXIT", "LABEL_CURRENCY", std::vector<std::string>{}, std::vector<std::string>{"42"});
        auto transaction = std::make_shared<FlowTransaction>();
        int approved = 0;
        int denied = 0;
        // Each answer has its own command and counter, so the test can see that the matching one
        // ran exactly once and the other not at all.
        transaction->AddStateCommand(TS::APPROVED, std::make_unique<ScriptedAction>(R::EXECUTED, &approved));
        transaction->AddStateCommand(TS::DENIED, std::make_unique<ScriptedAction>(R::EXECUTED, &denied));
        // The same wiring as in Open, done by hand because this transaction already carries its
        // commands.
        f.m_base->AddTransaction(transaction);
        dialog->SetInvocationTransaction(transaction);
        f.Service().PushState(dialog);
        ASSERT_GT(f.SettleFrames(), 0);

        UITextDialog* view = dialog->GetDialog();
        ASSERT_NE(view, nullptr);
        f.Step();
        EXPECT_EQ(view->m_titleText->GetComponent<engine::Text>()->m_text, "Leaving already?");
        EXPECT_EQ(view->m_bodyText->GetComponent<engine::Text>()->m_text, "42");
        engine::SceneObject& root = view->GetObject();

        f.Press(root, c.m_button);
        // Stops at the first frame with an answer, or after 20 frames if none comes, so the answer
        // is read while the dialog may still be leaving.
        for (int i = 0; i < 20 && transaction->GetState() == TS::PENDING; ++i) f.Step();
        EXPECT_EQ(transaction->GetState(), c.m_answer);
        f.Step(200);
        EXPECT_EQ(f.Service().GetActiveStackState(), f.m_base.get());
        EXPECT_EQ(approved, c.m_approvedRuns);
        EXPECT_EQ(denied, c.m_deniedRuns);
        // Once its command has run, the answered transaction is removed from the opener. Otherwise
        // the base would collect one for each dialog it ever opened.
        EXPECT_TRUE(f.m_base->GetTransactions().empty());
    }
}

TEST(FlowGenericStateTests, DialogWithoutItsViewPresentsWithoutUI) {
    DialogFixture f;
    // A template holding a plain UI instead of an OK dialog.
    f.m_world.WriteData("Prefabs/UI/UIOkDialog.json", R"({"name": "Wrong", "rect": true, "components": [{"type": "UIBase"}]})");
    auto dialog = std::make_shared<FSOkDialog>("TITLE_EXIT", "BODY_EXIT");
    engine::ScopedLogCapture capture;
    f.Service().PushState(dialog);
    ASSERT_GT(f.SettleFrames(), 0);
    // A missing view must not block the flow: the state still becomes active, just without a UI,
    // and the error is logged.
    EXPECT_EQ(f.Service().GetActiveStackState(), dialog.get());
    EXPECT_EQ(dialog->GetUI(), nullptr);
    EXPECT_TRUE(capture.Contains("holds no dialog of its class", engine::LogLevel::ERROR));
    f.Step();
    // The object built from the wrong template is thrown away and does not stay on the canvas
    // without an owner. The step before gives its removal a frame to happen.
    EXPECT_EQ(f.m_world->FindObject("Wrong"), nullptr);
}

TEST(FlowGenericStateTests, OkDialogComesToTheFrontAndYesNoKeepsItsPlace) {
    struct Case { bool m_ok; bool m_last; };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.m_ok);
        DialogFixture f;
        std::shared_ptr<FSTextDialog> dialog;
        if (c.m_ok) dialog = std::make_shared<FSOkDialog>("TITLE_EXIT", "BODY_EXIT");
        else dialog = std::make_shared<FSYesNoDialog>("TITLE_EXIT", "BODY_EXIT");
        f.Service().PushState(dialog);
        // Waits only until the view exists, at most 10 frames. The sibling created next then lands
        // after the dialog on the canvas, but before the dialog is presented.
        for (int i = 0; i < 10 && dialog->GetDialog() == nullptr; ++i) f.Step();  // created, not yet presented
        ASSERT_NE(dialog->GetDialog(), nullptr);
        engine::SceneObject& later = f.m_world->CreateObject("Later", &UICanvasController::GetMain()->GetObject(), true);
        ASSERT_GT(f.SettleFrames(), 0);
        engine::SceneObject& canvas = UICanvasController::GetMain()->GetObject();
        // The last child of the canvas is the front one. Later was added last, so the dialog can
        // be last only if presenting it moved it there, as the OK dialog does.
        const bool last = &canvas.GetChild(canvas.GetChildCount() - 1) == &dialog->GetDialog()->GetObject();
        EXPECT_EQ(last, c.m_last);
        EXPECT_NE(&later, nullptr);
    }
}

TEST(FlowGenericStateTests, AlertBoxShowsItsMessageFromItsPointAndPopsAfterThreeSeconds) {
    DialogFixture f;
    auto alert = std::make_shared<FSShriekAlertBox>("Well done!");
    f.Service().PushState(alert);
    ASSERT_GT(f.SettleFrames(), 0);
    UIAlertBox* box = alert->GetAlertBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMessage(), "Well done!");
    EXPECT_EQ(SceneObjectUtils::FindChildByName(box->GetObject(), "Message")->GetComponent<engine::Text>()->m_text, "Well done!");
    // Positions are read right below, so the layout is brought up to date first.
    UICanvasController::GetMain()->GetObject().GetComponent<engine::Canvas>()->RefreshLayout();
    // From the lower-left corner by default; a point at the box's centre is its own origin.
    EXPECT_LT(box->GetVanishingPoint().x, 0.0f);
    // The vanishing point is reported relative to the centre of the box, so a point to the left
    // and below has two negative parts.
    EXPECT_LT(box->GetVanishingPoint().y, 0.0f);
    engine::SceneObject* container = SceneObjectUtils::FindChildByName(box->GetObject(), "UI");
    const glm::vec3 centre = container->GetTransform().GetPosition();
    const UIAppear* appear = container->GetComponent<UIAppear>();
    ASSERT_NE(appear, nullptr);
    EXPECT_LT(appear->HiddenPostion.x, 0.0f) << "it grew out of the lower-left corner";
    EXPECT_NEAR(container->GetTransform().GetLocalScale().x, 1.0f, 1e-4f) << "fully grown";
    // The setter takes a position in the canvas's space, while the getter returns the offset from
    // the box. Passing the centre therefore gives about zero on both axes.
    box->SetVanishingPoint(glm::vec2(centre));
    EXPECT_NEAR(box->GetVanishingPoint().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->GetVanishingPoint().y, 0.0f, 1e-3f);
    // The new point reaches the appear component at once, without a frame in between, so a box
    // that is already showing will use it when it hides.
    EXPECT_NEAR(appear->HiddenPostion.x, 0.0f, 1e-3f) << "and shrinks back into the new point";

    // About 2.5 seconds after settling the box must still be up. One more second passes the
    // three-second limit, and the further 100 frames leave time for the dismissal.
    f.Step(static_cast<int>(2.5f / k_frame));
    EXPECT_EQ(f.Service().GetActiveStackState(), alert.get());
    f.Step(static_cast<int>(1.0f / k_frame));
    f.Step(100);
    EXPECT_EQ(f.Service().GetActiveStackState(), f.m_base.get());
}

TEST(FlowGenericStateTests, WaitingScreenAndDebugMenuTakeTheirViews) {
    DialogFixture f;
    auto waiting = std::make_shared<FSWaitingScreen>();
    f.Open(waiting);
    // The cast checks the class of the view, so a template that yields some other UI would fail
    // here.
    EXPECT_NE(dynamic_cast<UIWaitingController*>(waiting->GetUI()), nullptr);
    f.Service().PopState();
    ASSERT_GT(f.SettleFrames(), 0);

    auto debug = std::make_shared<FSDebug>();
    EXPECT_EQ(debug->GetFlowStateType(), FlowStateType::CREDITS);
    // Unlike the message table state, which answers NO_ACTION to a message it does not know, this
    // state answers NOT_EXECUTED.
    EXPECT_EQ(debug->HandleGenericMessage("anything"), R::NOT_EXECUTED);
    // The waiting screen has been popped by now, so this replaces the base itself and does not
    // open above it.
    f.Service().ChangeState(debug);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_NE(dynamic_cast<UIDebug*>(debug->GetUI()), nullptr);

    engine::SceneObject& menu = f.m_world->CreateObject("DebugMenu");
    menu.AddComponent<DebugMenu>();
    // Adding the component is enough to hide the object. No frame is stepped in between.
    EXPECT_FALSE(menu.IsActiveInHierarchy());
}

TEST(FlowGenericStateTests, BackKeyDialogsConfirmIntoTheirCommand) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit);
        DialogFixture f;
        // The shell installs the real commands; here each hands its own message to the opener.
        BackCommandSlot& slot = f.m_world->GetContext().Get<BackCommandSlot>();
        // The slot holds factories and not finished commands, because each dialog's transaction
        // takes ownership of a command of its own.
        slot.m_makeQuit = [] { return std::make_unique<FAGenericMessageCommand>("quit"); };
        slot.m_makeReturnToLobby = [] { return std::make_unique<FAGenericMessageCommand>("finish"); };
        const R result = quit ? BackCommandUtils::BackCommandQuitStyle(f.Service(), *f.m_base)
                              : BackCommandUtils::BackCommandReturnToLobbyStyle(f.Service(), *f.m_base);
        EXPECT_EQ(result, R::EXECUTED);
        ASSERT_GT(f.SettleFrames(), 0);
        auto* dialog = dynamic_cast<FSYesNoDialog*>(f.Service().GetActiveStackState());
        ASSERT_NE(dialog, nullptr);
        f.Step();
        // The title tells which of the two dialogs opened, since both are of the same class.
        EXPECT_EQ(dialog->GetDialog()->m_titleText->GetComponent<engine::Text>()->m_text,
                  quit ? "Leaving already?" : "Back to the lobby?");
        f.Press(dialog->GetDialog()->GetObject(), "YesButton");
        f.Step(200);
        EXPECT_EQ(f.Service().GetActiveStackState(), f.m_base.get());
        // Exactly one message, and the right one: the approval command runs on the opener after
        // the yes button, and the other factory's command is never delivered.
        EXPECT_EQ(f.m_base->m_messages, std::vector<std::string>{quit ? "quit" : "finish"});
    }
}

// Without installed commands no dialog opens: a confirmation that could do nothing is not offered.
TEST(FlowGenericStateTests, BackKeyDialogsNeedTheirInstalledCommand) {
    engine::ScopedLogCapture log;
    DialogFixture f;
    // The slot is left unfilled here, so there is no command to attach. The check comes before the
    // push, which is why the base is still on top without a frame being stepped.
    EXPECT_EQ(BackCommandUtils::BackCommandQuitStyle(f.Service(), *f.m_base), R::NOT_EXECUTED);
    EXPECT_EQ(f.Service().GetActiveStackState(), f.m_base.get());
    EXPECT_TRUE(log.Contains("BackCommandUtils::PushBackDialog: no approval command for 'TITLE_EXIT'"));
}

} // namespace
} // namespace game::testing
