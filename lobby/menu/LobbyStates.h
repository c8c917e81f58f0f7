#pragma once
// The lobby's start screen and age gate, both registered by LobbyDirector at every lobby load.
// FSLobbyStart: the Go button in front of the salon door; Go opens the door, moves the camera
// in, flashes white and changes to the character select (through the ad-aware change, asked
// each frame until the flow service takes it). A player with no known age is shown the age
// gate at its first activation and must answer it; no age is ever made up. FSLobbyAge: the
// modal age gate over the lobby screens; "setAge" stores the chosen age. Main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBase.h"
#include "flow/states/FSGeneric.h"

namespace game {

class LobbySceneController;
class MenuCameraControl;
class UILobbyAge;

// The start screen's view: Go hides itself (button and particles) once pressed.
class UILobbyStart final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UILobbyStart>& out_fields);
    void DisableGoButton();

protected:
    void StartInitializationState() override;
};

class FSLobbyStart final : public FSGeneric {
public:
    static constexpr const char* k_name = "Main Menu";
    static constexpr float k_goTweenSeconds = 1.0f;
    static constexpr float k_slowFlashSeconds = 1.0f;
    static constexpr const char* k_nextScene = "CharacterSelect";

    FSLobbyStart();

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }
    CurtainBehaviour GetCurtainBehaviourForPresent() override { return CurtainBehaviour::CHANGE_DURING; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    bool IsGoButtonPressed() const { return m_goButtonPressed; }

protected:
    bool AcquireUIFromScene() override;
    std::string GetUITemplatePath() const override { return "Prefabs/UI/UIMainMenu"; }
    void StartPresentingState() override;
    void StartActiveState() override;
    void UpdateActiveState() override;

private:
    engine::Ref<UILobbyStart> m_lobbyStartUI;
    engine::Ref<LobbySceneController> m_sceneController;
    engine::Ref<MenuCameraControl> m_cameraControl;
    bool m_sessionStart = true;
    bool m_goButtonPressed = false;
    bool m_sceneChangeTaken = false;
};

class FSLobbyAge final : public FSGeneric {
public:
    static constexpr const char* k_name = "Lobby Age";

    FSLobbyAge();

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }
    void UniversalUpdate() override;
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    // The back key does not close the age gate.
    FlowActionResult HandleBackCommand() override { return FlowActionResult::NO_ACTION; }
    UILobbyAge* GetAgeUI() const { return m_uiLobbyAge.Get(); }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartActiveState() override;
    void UpdateActiveState() override;

private:
    engine::Ref<UILobbyAge> m_uiLobbyAge;
};

} // namespace game
