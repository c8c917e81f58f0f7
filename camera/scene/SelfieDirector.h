#pragma once
// The Selfie scene's director and its one flow state. The director registers the scene's
// services (flow, hair for the filters' hair, a scene-local customisable texture service, face
// recognition, tutorials), counts the selfie activity as done on entering, and pushes FSSelfie;
// the state opens the camera when it comes to the front, closes it (keeping the filter) when
// another state covers it, and leaves the scene on "finish" (the lobby) or "validate" (the
// customer's next activity), saving the game first. Lives with its scene; main thread.

#include "flow/FlowState.h"
#include "framework/core/LocalDirector.h"

#include <memory>

namespace game {

class IFlowServiceBackCommandIntercept;
class IFlowServiceListener;
class UISelfie;

class FSSelfie final : public FlowState {
public:
    static constexpr const char* k_name = "Selfie";
    static constexpr const char* k_finishCommand = "finish";
    static constexpr const char* k_validateCommand = "validate";
    static constexpr const char* k_lobbyScene = "MainMenu";

    FSSelfie();
    FlowStateType GetFlowStateType() const override { return FlowStateType::SELFIE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    bool SetValidationProgress(float in_progress);

protected:
    bool AcquireUIFromScene() override;
    void StartForegroundingState() override;
    void StartBackgroundingState() override;

private:
    // Saves the game and changes to in_scene, showing a due ad first.
    FlowActionResult SaveAndLeaveFor(const std::string& in_scene);

    UISelfie* m_selfieUI = nullptr;  // the scene's, which outlives the state
};

class SelfieDirector final : public LocalDirector {
public:
    SelfieDirector();
    ~SelfieDirector() override;
    std::string GetDirectorName() const override { return "SelfieDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
    // Shows the validate button, full (the selfie is done on entering), once it has woken up.
    void UpdateOnState() override;

private:
    void SetUpFlow();
    // The selfie counts as done on entering: validated once per customer.
    void ValidateSelfie();

    std::shared_ptr<FSSelfie> m_mainFlowState;
    std::unique_ptr<IFlowServiceBackCommandIntercept> m_backCommandIntercept;
    std::unique_ptr<IFlowServiceListener> m_tutorialListener;
    std::unique_ptr<IFlowServiceListener> m_crashBreadcrumbsListener;
    bool m_validateButtonShown = false;
};

} // namespace game
