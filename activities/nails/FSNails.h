#pragma once
// The nails scene's single-nail view: the edited nail enlarged over its finger, with the five
// nail activities (thick and thin brush, tip, shape, stickers) switched by the tabs. It goes
// back to the hand ("hand", the back key), copies the nail to all five first ("copy_to_all"),
// or moves to the neighbouring nail ("prev_nail", "next_nail", wrapping round the hand). The
// enlarged nail's decorations are written back to the hand's nail before anything is saved or
// another nail is shown. Held by the director, the scene's static states and the flow service;
// main thread only.

#include "activities/nails/NailsActivity.h"
#include "progress/activity/FSActivity.h"

#include "engine/core/Ref.h"

#include <array>
#include <memory>
#include <string>

namespace game {

class NailsSceneController;
class UINails;

class FSNails final : public FSActivity {
public:
    static constexpr const char* k_name = "Nails";

    explicit FSNails(NailsSceneController& in_sceneController);
    ~FSNails() override;

    FlowStateType GetFlowStateType() const override { return FlowStateType::NAILS_NAIL; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    bool RequireCurtainClosedForPresent() override { return m_showCurtain; }
    bool RequireCurtainClosedForDismiss() override { return m_showCurtain; }
    CurtainBehaviour GetCurtainBehaviourForDismiss() override { return CurtainBehaviour::CHANGE_BEFORE; }
    // As the message "hand".
    FlowActionResult HandleBackCommand() override;
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    // The hand and nails of the customer, then the game; logged and nothing written without one.
    void SaveCustomer() override;

    // A nail menu button: the running activity takes the item, whatever in_type says.
    FlowActionResult ApplyNailsItem(NailsActivityType in_type, const std::string& in_id, LockBank::LockType in_lockedByType);
    void ChangeActivity(NailsActivityType in_type);
    void StopCurrentActivity();

    INailsActivity* GetCurrentActivity() const { return m_currentActivity; }
    NailsActivityType GetCurrentActivityType() const { return m_currentActivityType; }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void StartActiveState() override;
    void StartBackgroundingState() override;
    void StartDeactivatedState() override;
    void StartDismissedState() override;
    void UniversalLateUpdate() override;

private:
    void OnInputDown(glm::vec2 in_screen);
    void OnInputDragged(glm::vec2 in_screen);
    void OnInputUp();
    void ReleaseHeldPress();
    // The enlarged nail's decorations become the editing nail's on the hand.
    void StoreNailViewDecorations();
    void SaveCharacterOnly();
    FlowActionResult ReturnToHand(bool in_copyToAll);

    engine::Ref<NailsSceneController> m_sceneController;
    engine::Ref<UINails> m_nailsUI;
    std::array<std::unique_ptr<INailsActivity>, 5> m_activities;
    INailsActivity* m_currentActivity = nullptr;
    NailsActivityType m_currentActivityType = NailsActivityType::COLOUR_THICK;
    bool m_inputDown = false;
    bool m_showCurtain = true;
};

} // namespace game
