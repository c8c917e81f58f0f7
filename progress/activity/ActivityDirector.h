#pragma once
// Base of the activity scenes' directors (hair salon, make-up, nails, dress-up, ...). At scene
// start it sets up the scene's flow, finds the active customer and her activity of this scene's
// type, and hands over to the subclass (ActivityStart). Every frame it passes the validation
// service's displayed progress to the activity state, announces each quarter reached once per
// visit, and validates the activity once when its reward completes: the game's progress is
// updated, the completion reported and the game saved. The publisher's parts (back key, crash
// breadcrumbs, banner, analytics) come through ActivityPublisherHooks. Lives with its scene;
// main thread only.

#include "framework/core/LocalDirector.h"
#include "progress/game/Game.h"

#include <memory>
#include <string>

namespace game {

class ActivityValidationService;
class FlowService;
class FSActivity;
class IFlowServiceBackCommandIntercept;
class IFlowServiceListener;
class TutorialFlowServiceListener;

class ActivityDirector : public LocalDirector {
public:
    static constexpr float k_progressMessageInterval = 0.25f;

    ActivityDirector();
    ~ActivityDirector() override;

    std::string GetDirectorName() const override { return "ActivityDirector"; }

    // The reward that measures the activity (empty: none).
    virtual std::string GetValidationRewardKey() const { return {}; }
    virtual Game::ActivityType GetActivityType() const { return Game::ActivityType::COUNT; }

    FSActivity* GetActivityFlowState() const { return m_activityFlowState.get(); }
    // Also offers the progress to the new state afresh.
    void SetActivityFlowState(std::shared_ptr<FSActivity> in_state);

    // The next quarter to announce (a multiple of k_progressMessageInterval).
    float GetNextProgressMessageAt() const { return m_nextProgressMessageAt; }

protected:
    void StartOnState() override;
    void UpdateOnState() override;

    // The subclass builds its avatar and states and pushes its first state.
    virtual void ActivityStart() {}
    virtual void ActivityUpdate() {}

    FlowService* m_flowService = nullptr;                     // services of this director
    ActivityValidationService* m_validationService = nullptr;
    Game* m_game = nullptr;                                   // owned by the global GameService
    Game::Customer* m_customer = nullptr;
    Game::Activity* m_activity = nullptr;

private:
    void SetUpFlow();
    void UpdateValidation();

    // The flow service holds these weakly; they live as long as the director.
    std::unique_ptr<IFlowServiceBackCommandIntercept> m_backCommandIntercept;
    std::unique_ptr<TutorialFlowServiceListener> m_tutorialListener;
    std::unique_ptr<IFlowServiceListener> m_crashBreadcrumbsListener;

    std::shared_ptr<FSActivity> m_activityFlowState;
    float m_lastProgress = -1.0f;
    float m_nextProgressMessageAt = k_progressMessageInterval;
};

} // namespace game
