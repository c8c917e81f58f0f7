/*
 * Builds the views of the modal states from templates, rejects a view of the wrong class, and
 * fills the accepted one with the texts its state carries. A dialog's answer travels through its
 * invocation transaction: "confirm" approves it, and dismissal denies it if still pending. The
 * back-key helpers hang an installed command on the APPROVED state of a new transaction, share it
 * between the dialog and the invoking state, and only then push the dialog. The alert box instead
 * asks the flow service for a pop once its timer has run out.
 */
#include "flow/states/FSDialogs.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/UIWaitingController.h"
#include "flow/actions/FAGenericMessage.h"
#include "flow/dialogs/UIDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneService.h"

namespace game {
namespace {

// Instantiates the state's template through in_instantiate and keeps the view only when in_cast
// finds it of the expected class; else the copy is destroyed and the state goes on without a UI.
template <class View, class Cast>
View* KeepViewOfClass(FlowState& io_state, bool in_instantiated, Cast in_cast, const char* in_where, const char* in_expected) {
    // A failed instantiation leaves here without the error below, which is kept for a view that
    // exists but is of another class.
    if (!in_instantiated || io_state.GetUI() == nullptr) return nullptr;
    View* view = in_cast(*io_state.GetUI());
    if (view == nullptr) {
        engine::Log::Error(in_where, "the template of '{}' holds no {}; it goes on without a UI", io_state.GetName(), in_expected);
        io_state.ReleaseUIReferenceAndDestroySceneObject();
    }
    return view;
}

// Pushes the yes/no dialog whose approval runs the installed command.
FlowActionResult PushBackDialog(FlowService& io_service, FlowState& io_invokingState, const char* in_title, const char* in_body,
                                std::function<std::unique_ptr<IFlowActionCommand>()> BackCommandSlot::*in_make) {
    const BackCommandSlot* slot = engine::World::FindCurrent<BackCommandSlot>();
    // A missing slot and an empty factory both end as a null command. The factory is tested before
    // the call because calling an empty std::function throws.
    std::unique_ptr<IFlowActionCommand> onConfirm = slot != nullptr && slot->*in_make ? (slot->*in_make)() : nullptr;
    // Checked before anything is built, so a missing command leaves no transaction behind on the
    // invoking state.
    if (onConfirm == nullptr) {
        engine::Log::Error("BackCommandUtils::PushBackDialog", "no approval command for '{}' is installed; the dialog is not shown",
                           in_title);
        return FlowActionResult::NOT_EXECUTED;
    }
    auto dialog = std::make_shared<FSYesNoDialog>(in_title, in_body);
    auto transaction = std::make_shared<FlowTransaction>();
    transaction->AddStateCommand(FlowTransaction::State::APPROVED, std::move(onConfirm));
    // Dialog and invoking state hold the same transaction: the first approves or denies it, the
    // second keeps it among its own. Both links are made before the push, so the dialog already
    // has something to answer when it comes up.
    dialog->SetInvocationTransaction(transaction);
    io_invokingState.AddTransaction(transaction);
    io_service.PushState(dialog);
    // EXECUTED means that the dialog was pushed, not that the player confirmed it.
    return FlowActionResult::EXECUTED;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text dialogs

FSTextDialog::FSTextDialog(FlowStateType in_type, std::string in_name, std::string in_templatePath, std::string in_titleTextKey,
                           std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText,
                           std::vector<std::string> in_bodyInjectionText)
    : FlowState(std::move(in_name), UIAcquisitionMethod::INSTANTIATE), m_titleTextKey(std::move(in_titleTextKey)),
      m_bodyTextKey(std::move(in_bodyTextKey)), m_titleInjectionText(std::move(in_titleInjectionText)),
      m_bodyInjectionText(std::move(in_bodyInjectionText)), m_type(in_type), m_templatePath(std::move(in_templatePath)) {}

UITextDialog* FSTextDialog::GetDialog() const { return GetUI() != nullptr ? AsDialog(*GetUI()) : nullptr; }

bool FSTextDialog::InstantiateUI() {
    // The base call is an argument, so it has finished before KeepViewOfClass looks at GetUI().
    // The lambda lends the helper access to the protected AsDialog.
    UITextDialog* dialog = KeepViewOfClass<UITextDialog>(*this, FlowState::InstantiateUI(), [this](IFlowUI& in_ui) { return AsDialog(in_ui); },
                                                         "FSTextDialog::InstantiateUI", "dialog of its class");
    if (dialog == nullptr) return false;
    dialog->Setup(m_titleTextKey, m_bodyTextKey, m_titleInjectionText, m_bodyInjectionText);
    return true;
}

FlowActionResult FSTextDialog::HandleGenericMessage(const std::string& in_message) {
    if (in_message != "confirm") return FlowActionResult::NO_ACTION;
    // Without an invocation transaction the message still counts as handled; there is just nobody
    // to tell.
    if (FlowTransaction* invocation = GetInvocationTransaction()) invocation->Approve();
    return FlowActionResult::EXECUTED;
}

void FSTextDialog::StartDismissingState() {
    FlowTransaction* invocation = GetInvocationTransaction();
    // The PENDING test keeps an earlier answer: after "confirm" the transaction is already
    // approved, and the dismissal that follows must not turn it into a denial.
    if (invocation != nullptr && invocation->GetState() == FlowTransaction::State::PENDING) invocation->Deny();
}

FSOkDialog::FSOkDialog(std::string in_titleTextKey, std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText,
                       std::vector<std::string> in_bodyInjectionText)
    : FSTextDialog(FlowStateType::OK_DIALOG, "OkDialog", "Prefabs/UI/UIOkDialog", std::move(in_titleTextKey), std::move(in_bodyTextKey),
                   std::move(in_titleInjectionText), std::move(in_bodyInjectionText)) {}

// The cast is to the dialog's own view class, so a template holding a UIYesNoDialog gives null
// here and is rejected by InstantiateUI.
UITextDialog* FSOkDialog::AsDialog(IFlowUI& in_ui) const { return dynamic_cast<UIOkDialog*>(&in_ui); }

FSYesNoDialog::FSYesNoDialog(std::string in_titleTextKey, std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText,
                             std::vector<std::string> in_bodyInjectionText)
    : FSTextDialog(FlowStateType::YES_NO_DIALOG, "YesNoDialog", "Prefabs/UI/UIYesNoDialog", std::move(in_titleTextKey),
                   std::move(in_bodyTextKey), std::move(in_titleInjectionText), std::move(in_bodyInjectionText)) {}

UITextDialog* FSYesNoDialog::AsDialog(IFlowUI& in_ui) const { return dynamic_cast<UIYesNoDialog*>(&in_ui); }

// ---------------------------------------------------------------------------------------------
// Alert box

FSShriekAlertBox::FSShriekAlertBox(std::string in_message, float in_screenX, float in_screenY)
    : FSGTimed(FlowStateType::ALERT, FlowStateLayer::MODAL, "ShriekAlertBox", k_duration, true, UIAcquisitionMethod::INSTANTIATE),
      m_message(std::move(in_message)), m_screenPoint(in_screenX, in_screenY) {}

UIAlertBox* FSShriekAlertBox::GetAlertBox() const { return GetUI() != nullptr ? dynamic_cast<UIAlertBox*>(GetUI()) : nullptr; }

bool FSShriekAlertBox::InstantiateUI() {
    UIAlertBox* box = KeepViewOfClass<UIAlertBox>(*this, FSGTimed::InstantiateUI(), [](IFlowUI& in_ui) { return dynamic_cast<UIAlertBox*>(&in_ui); },
                                                  "FSShriekAlertBox::InstantiateUI", "UIAlertBox");
    if (box == nullptr) return false;
    SetupAlertBox(*box);
    return true;
}

// With no current world, or no box in it, this returns false before the state is touched.
// Otherwise the box is tied to this state, becomes its UI, and is filled in last, as in
// InstantiateUI.
bool FSShriekAlertBox::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIAlertBox* box = world != nullptr ? world->FindComponent<UIAlertBox>() : nullptr;
    if (box == nullptr) return false;
    box->Initialize(this);
    SetUI(box);
    SetupAlertBox(*box);
    return true;
}

void FSShriekAlertBox::SetupAlertBox(UIAlertBox& io_box) {
    io_box.UpdateMessage(m_message);
    io_box.SetVanishingPoint(m_screenPoint);
}

void FSShriekAlertBox::OnTimerExpired() {
    // Asked every expired frame; only the first, while the pop is possible, is carried out.
    if (FlowService* service = GetFlowService(); service != nullptr && service->IsReadyForStatePop()) service->PopState();
}

// ---------------------------------------------------------------------------------------------
// Waiting screen, debug menu

bool FSWaitingScreen::InstantiateUI() {
    // This view needs no texts, so the result only tells whether a view of the right class was
    // kept.
    return KeepViewOfClass<UIWaitingController>(*this, FlowState::InstantiateUI(),
                                                [](IFlowUI& in_ui) { return dynamic_cast<UIWaitingController*>(&in_ui); },
                                                "FSWaitingScreen::InstantiateUI", "UIWaitingController") != nullptr;
}

void FSWaitingScreen::UniversalUpdate() {
    // The overlay is looked up afresh on each update, so a state that went on without a UI simply
    // does nothing here.
    if (auto* overlay = GetUI() != nullptr ? dynamic_cast<UIWaitingController*>(GetUI()) : nullptr) overlay->OnUpdate();
}

void DebugMenu::OnCreate() { GetObject().SetActive(false); }

// ---------------------------------------------------------------------------------------------
// Back-key dialogs

FlowActionResult BackCommandUtils::BackCommandQuitStyle(FlowService& io_service, FlowState& io_invokingState) {
    // The member pointer picks the factory in the slot; the two helpers differ only in that and in
    // their text keys.
    return PushBackDialog(io_service, io_invokingState, "TITLE_EXIT", "BODY_EXIT", &BackCommandSlot::m_makeQuit);
}

FlowActionResult BackCommandUtils::BackCommandReturnToLobbyStyle(FlowService& io_service, FlowState& io_invokingState) {
    return PushBackDialog(io_service, io_invokingState, "TITLE_RETURN_TO_LOBBY", "BODY_RETURN_TO_LOBBY",
                          &BackCommandSlot::m_makeReturnToLobby);
}

} // namespace game
