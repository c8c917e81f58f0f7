#pragma once
// The Selfie scene's director and its one flow state. The director registers the flow and
// face recognition services and pushes FSSelfie; the state opens the camera when it comes to
// the front and closes it (keeping the filter) when another state covers it. Lives with its
// scene; main thread.

#include "flow/FlowState.h"
#include "framework/core/LocalDirector.h"

#include <memory>

namespace game {

class FSSelfie final : public FlowState {
public:
    static constexpr const char* k_name = "Selfie";
    static constexpr const char* k_uiName = "UISelfie";

    FSSelfie();
    FlowStateType GetFlowStateType() const override { return FlowStateType::SELFIE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }

protected:
    bool AcquireUIFromScene() override;
    void StartForegroundingState() override;
    void StartBackgroundingState() override;
};

class SelfieDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "SelfieDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;

private:
    std::shared_ptr<FSSelfie> m_mainFlowState;
};

} // namespace game
