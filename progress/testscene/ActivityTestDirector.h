#pragma once
// The activity base's test scene ("Scenes/ActivityTest"): a trivial salon activity in which each
// tap on the scene (not on the UI) adds progress from the tap point, so that the sparkles, the
// validate button, the tutorials and the validation with its save can be seen and tested before
// the real activities. Lives with its scene; main thread only.

#include "progress/activity/ActivityDirector.h"
#include "progress/activity/FSActivity.h"

#include <memory>

namespace game {

// The test activity's one state: its UI is the scene's "UIActivityTest"; there is no look to save.
class FSActivityTest final : public FSActivity {
public:
    static constexpr const char* k_name = "FSActivityTest";
    static constexpr const char* k_uiObject = "UIActivityTest";

    FSActivityTest() : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE) {}
    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    void SaveCustomer() override {}

protected:
    bool AcquireUIFromScene() override;
};

class ActivityTestDirector final : public ActivityDirector {
public:
    static constexpr const char* k_rewardKey = "ValidateActivity_Salon";
    // Score a tap adds (the salon's reward completes at 12).
    static constexpr float k_tapScore = 3.0f;

    std::string GetValidationRewardKey() const override { return k_rewardKey; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::SALON; }

protected:
    void OnRegisteringLocalServices() override;
    void ActivityStart() override;
    void ActivityUpdate() override;

private:
    std::shared_ptr<FSActivityTest> m_state;
};

} // namespace game
