#pragma once
// The nails scene's hand view: the customer's hand with five pulsing nail targets and the rings
// activity. A tap on a nail target opens that nail (FSNails); anything else goes to the running
// hand activity, which resumes on every return. Returning after "copy to all" gives the four
// other nails what the copied nail earned. Held by the director, the scene's static states and
// the flow service; main thread only.

#include "activities/nails/HandActivityRings.h"
#include "character/nails/CharacterNails.h"
#include "progress/activity/FSActivity.h"

#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class NailsSceneController;
class UIHand;

class FSHand final : public FSActivity {
public:
    static constexpr const char* k_name = "Hand";
    static constexpr const char* k_invisibleTouchLayer = "InvisibleTouch";
    static constexpr const char* k_ringsMessage = "rings";
    static constexpr const char* k_nailSelectedMessagePrefix = "NailSelected_";

    explicit FSHand(NailsSceneController& in_sceneController);
    ~FSHand() override;

    FlowStateType GetFlowStateType() const override { return FlowStateType::NAILS_HAND; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    bool RequireCurtainClosedForPresent() override { return m_showCurtain; }
    bool RequireCurtainClosedForDismiss() override { return m_showCurtain; }
    CurtainBehaviour GetCurtainBehaviourForDismiss() override { return CurtainBehaviour::CHANGE_BEFORE; }
    FlowActionResult HandleBackCommand() override;
    // "finish" and "validate" first (the activity base), then "rings".
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    // The customer's hand and nails, then the game; logged and nothing written without a customer.
    void SaveCustomer() override;

    // Opens in_nail in the single-nail view.
    FlowActionResult EditNail(CharacterNails::Regions in_nail);
    // A hand menu button: the activity of in_type (started when needed) takes in_id.
    FlowActionResult ApplyHandItem(HandActivityType in_type, const std::string& in_id);

    HandActivityType GetCurrentActivityType() const { return m_currentActivityType; }
    CharacterNails::Regions GetLastEditedNail() const { return m_lastEditedNail; }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void StartActiveState() override;
    void StartBackgroundingState() override;
    void StartDeactivatedState() override;
    void UniversalLateUpdate() override;

private:
    void OnInputDown(glm::vec2 in_screen);
    void OnInputDragged(glm::vec2 in_screen);
    void OnInputUp();
    void ReleaseHeldPress();
    void TryClaimNailCopyScore();
    void ChangeActivity(HandActivityType in_type);
    void StopCurrentActivity();

    engine::Ref<NailsSceneController> m_sceneController;
    engine::Ref<UIHand> m_handUI;
    std::vector<std::unique_ptr<IHandActivity>> m_activities;
    IHandActivity* m_currentActivity = nullptr;
    HandActivityType m_currentActivityType = HandActivityType::COUNT;
    HandActivityType m_previousActivityType = HandActivityType::COUNT;
    int m_invisibleTouchLayer = -1;
    bool m_inputDown = false;
    bool m_showCurtain = true;
    CharacterNails::Regions m_lastEditedNail = CharacterNails::Regions::COUNT;
};

} // namespace game
