#pragma once
// The "Nails" scene's director: registers the scene's services, shows the active customer's
// hand through the scene's NailsSceneController, builds the two screens (the hand, FSHand, and
// the single nail, FSNails) as the scene's static states and starts on the hand. It also keeps
// the copy-to-all bonus between the two screens. Lives with its scene; main thread only.

#include "activities/nails/NailCopyBonus.h"
#include "progress/activity/ActivityDirector.h"

#include "engine/core/Ref.h"

namespace game {

class NailsSceneController;

class NailsDirector final : public ActivityDirector {
public:
    static constexpr const char* k_rewardKey = "ValidateActivity_Nails";

    std::string GetDirectorName() const override { return "NailsDirector"; }
    std::string GetValidationRewardKey() const override { return k_rewardKey; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::NAILS; }

    // The scene's director when it is a NailsDirector; null in any other scene.
    static NailsDirector* GetNailsDirectorInstance();

    // A nail was opened: what the activity's reward holds now is the bonus's starting point.
    void StartTrackingNailScore();
    void OnNailCopiedToAll() { m_copyBonus.OnNailCopiedToAll(); }
    // What the copied nail earned since it was opened; 0 without a copy, and claimable once.
    float TryClaimCopiedNailScore();

    NailsSceneController* GetSceneController() const { return m_sceneController.Get(); }

protected:
    void OnRegisteringLocalServices() override;
    void OnLocalDirectorDispose() override;
    void ActivityStart() override;

private:
    engine::Ref<NailsSceneController> m_sceneController;
    NailCopyBonus m_copyBonus;
};

} // namespace game
