#pragma once
// What every scene director puts on its flow service for the SDK: the back-key intercept, through
// which the SDK sees the back key first, and the listener that leaves a crash-report breadcrumb
// at every screen and scene change. Both live with the scene's director. Main thread only.

#include "flow/FlowServiceInterfaces.h"

namespace game {

class VantixBackCommandIntercept final : public IFlowServiceBackCommandIntercept {
public:
    // True when the SDK consumed the key; the stand-in never does.
    bool HandleBackCommand() override;
};

class VantixCrashBreadcrumbsFlowServiceListener final : public IFlowServiceListener {
public:
    void OnReady(FlowState* in_top) override;
    void OnTransition(FlowState* in_from, FlowState* in_to) override;
    void OnSceneTransition(const std::string& in_scene) override;
};

} // namespace game
