#pragma once
// The generic modal states made per use and dropped after their dismissal: the OK and yes/no
// dialogs (which answer their opener through the invocation transaction), the timed alert box
// and the waiting screen; the debug-menu state that scenes register under DEBUG; and the
// standard back-key dialogs. Each creates its view from its template when presented. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/states/FSGeneric.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace game {

class FlowService;
class UIAlertBox;
class UIDebug;
class UITextDialog;
class UIWaitingController;

// A modal dialog with a localised title and body. "confirm" approves the invocation
// transaction; a dialog dismissed without it denies a transaction still PENDING.
class FSTextDialog : public FlowState {
public:
    FlowStateType GetFlowStateType() const override { return m_type; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    // The held view, or null (no UI yet, or the template held no dialog of the expected class).
    UITextDialog* GetDialog() const;

protected:
    FSTextDialog(FlowStateType in_type, std::string in_name, std::string in_templatePath, std::string in_titleTextKey,
                 std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText,
                 std::vector<std::string> in_bodyInjectionText);

    // The view when it is of the dialog's own class, else null.
    virtual UITextDialog* AsDialog(IFlowUI& in_ui) const = 0;
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return m_templatePath; }
    void StartDismissingState() override;

    std::string m_titleTextKey;
    std::string m_bodyTextKey;
    std::vector<std::string> m_titleInjectionText;
    std::vector<std::string> m_bodyInjectionText;

private:
    FlowStateType m_type;
    std::string m_templatePath;
};

class FSOkDialog final : public FSTextDialog {
public:
    FSOkDialog(std::string in_titleTextKey, std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText = {},
               std::vector<std::string> in_bodyInjectionText = {});

protected:
    UITextDialog* AsDialog(IFlowUI& in_ui) const override;
};

class FSYesNoDialog final : public FSTextDialog {
public:
    FSYesNoDialog(std::string in_titleTextKey, std::string in_bodyTextKey, std::vector<std::string> in_titleInjectionText = {},
                  std::vector<std::string> in_bodyInjectionText = {});

protected:
    UITextDialog* AsDialog(IFlowUI& in_ui) const override;
};

// A message shown for 3 s of APP time, grown out of a screen point; it pops itself. Skippable,
// so presses on its view are processed while it is shown.
class FSShriekAlertBox final : public FSGTimed {
public:
    static constexpr float k_duration = 3.0f;

    explicit FSShriekAlertBox(std::string in_message) : FSShriekAlertBox(std::move(in_message), 0.0f, 0.0f) {}
    FSShriekAlertBox(std::string in_message, float in_screenX, float in_screenY);

    UIAlertBox* GetAlertBox() const;

protected:
    bool InstantiateUI() override;
    // Takes the scene's alert box instead of a copy of the template (not used by INSTANTIATE).
    bool AcquireUIFromScene() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UIAlertBox"; }
    void OnTimerExpired() override;

private:
    void SetupAlertBox(UIAlertBox& io_box);

    std::string m_message;
    glm::vec2 m_screenPoint;
};

// Drives its waiting overlay every frame while it holds one.
class FSWaitingScreen final : public FlowState {
public:
    FSWaitingScreen() : FlowState("WaitingScreen", UIAcquisitionMethod::INSTANTIATE) {}
    FlowStateType GetFlowStateType() const override { return FlowStateType::WAITING_SCREEN; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    void UniversalUpdate() override;

protected:
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UIWaitingScreen"; }
};

// The developer's command menu; reports CREDITS / MAIN while registered under DEBUG.
class FSDebug final : public FSGeneric {
public:
    FSDebug() : FSGeneric(FlowStateType::CREDITS, FlowStateLayer::MAIN, "DebugMenu", UIAcquisitionMethod::INSTANTIATE) {}
    FlowActionResult HandleGenericMessage(const std::string&) override { return FlowActionResult::NOT_EXECUTED; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    std::string GetUITemplatePath() const override { return "Prefabs/UI/DebugCommands"; }
};

// A scene component that hides its own object when it is created.
class DebugMenu final : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<DebugMenu>&) {}

protected:
    void OnCreate() override;
};

// The approval commands of the two back-key dialogs, made by the shell that fills this slot at
// start-up (a World context entry). A dialog whose command is not provided is not shown.
struct BackCommandSlot {
    std::function<std::unique_ptr<IFlowActionCommand>()> m_makeQuit;           // quits the application
    std::function<std::unique_ptr<IFlowActionCommand>()> m_makeReturnToLobby;  // "finish" to the opener
};

// The standard back-key dialogs, called from states' HandleBackCommand. Each pushes a yes/no
// dialog opened by in_invokingState; no READY check is made here. Both answer EXECUTED, or
// NOT_EXECUTED (logged) when the slot holds no command for them.
struct BackCommandUtils {
    // "confirm" quits the application.
    static FlowActionResult BackCommandQuitStyle(FlowService& io_service, FlowState& io_invokingState);
    // "confirm" makes the invoking state handle the message "finish" once it is active again.
    static FlowActionResult BackCommandReturnToLobbyStyle(FlowService& io_service, FlowState& io_invokingState);
};

} // namespace game
