#pragma once
// The customer at the door: FSLobbyMain brings her in once per run (door, 0.8 s, she grows
// while the camera pulls back) and hands over to FSLobbyCustomer, the hub: one button per
// activity and the event, a thought bubble with her next request, the character select,
// information and the rate prompt. The hub's message table is rebuilt at every presentation,
// so returning from a modal shows the current activity states. FSUnlockEventInstruction is the
// short dialog of the locked event. All registered or made by the lobby scene; main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/UIBase.h"
#include "flow/states/FSGeneric.h"
#include "progress/game/GameTypes.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class Game;
class LobbySceneController;
class MenuCameraControl;
class UIAppearStaggeredList;
class UIButtonStatus;
class UIInteractionController;
class UISpriteSetter;
class FAGenericMessage;

// The arrival's view: its container is its child "UI".
class UILobbyMain final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UILobbyMain>& out_fields);
};

class FSLobbyMain final : public FSGMAD {
public:
    static constexpr const char* k_name = "Lobby Main";
    static constexpr const char* k_laterEntryFlag = "RuntimeLaterEntry";

    FSLobbyMain();

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }
    FlowActionResult HandleBackCommand() override;

protected:
    bool AcquireUIFromScene() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UILobbyMain"; }
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartActiveState() override;

private:
    engine::Ref<LobbySceneController> m_sceneController;
    engine::Ref<MenuCameraControl> m_cameraControl;
    engine::Ref<engine::SceneObject> m_customerNode;
    bool m_customerPlaced = false;
};

// The hub's view. Badges of the five activities are indexed by ActivityType (SALON to SELFIE).
class UILobbyCustomer final : public UIBMonoAnimated {
public:
    std::vector<engine::Ref<UIButtonStatus>> m_activityButtonStatus;  // serialised
    engine::Ref<engine::SceneObject> m_requestBubble;                  // serialised
    engine::Ref<UIInteractionController> m_characterSelectButton;      // serialised
    engine::Ref<engine::SceneObject> m_eventButton;                    // serialised

    static void DescribeFields(engine::FieldList<UILobbyCustomer>& out_fields);

    void SetButtonStatus(ActivityType in_type, bool in_enabled, bool in_locked, bool in_completed);
    void SetNextRequest(ActivityType in_type);
    void SetCharacterSelectAvailable(bool in_available);
    // The bubble's message ("Bubble_salon", ...), empty before the first request.
    const std::string& GetBubbleMessage() const;

protected:
    void StartInitializationState() override;
    void UpdateInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;

private:
    engine::Ref<MenuCameraControl> m_cameraControl;
    engine::Ref<LobbySceneController> m_sceneController;
    std::vector<engine::Ref<UIAppearStaggeredList>> m_activityList;
    engine::Ref<FAGenericMessage> m_requestButtonAction;
    engine::Ref<UISpriteSetter> m_requestButtonImage;
    bool m_uiShown = false;
};

class FSLobbyCustomer final : public FSGMAD {
public:
    static constexpr const char* k_name = "Lobby Customer";

    FSLobbyCustomer();

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    bool WasPopupShown() const { return m_popupShown; }
    // The messages of the table built at the last presentation (in key order).
    std::vector<std::string> GetMessageKeys() const;

protected:
    bool AcquireUIFromScene() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UILobbyCustomer"; }
    void StartPresentingState() override;
    void StartActiveState() override;

private:
    void RebuildMessageTable(Game& io_game);

    engine::Ref<UILobbyCustomer> m_uiLobbyCustomer;
    engine::Ref<LobbySceneController> m_sceneController;
    bool m_popupShown = false;
};

// The locked event's dialog: its body names the customer, its icon her next request.
class UIUnlockEventInstruction final : public UIBMonoAnimated {
public:
    static void DescribeFields(engine::FieldList<UIUnlockEventInstruction>& out_fields);
    void SetActivity(ActivityType in_type);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void StartDismissedState() override;
};

class FSUnlockEventInstruction final : public FlowState {
public:
    static constexpr const char* k_name = "UnlockEventInstruction";

    FSUnlockEventInstruction() : FlowState(k_name, UIAcquisitionMethod::INSTANTIATE) {}

    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowStateType GetFlowStateType() const override { return FlowStateType::EVENT_UNLOCK_INSTRUCTION; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    ActivityType GetRequestedActivity() const { return m_requestedActivity; }

protected:
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UIUnlockEventInstruction"; }

private:
    engine::Ref<UIUnlockEventInstruction> m_dialog;
    ActivityType m_requestedActivity = ActivityType::SALON;
};

} // namespace game
