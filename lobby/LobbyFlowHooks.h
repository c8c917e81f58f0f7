#pragma once
// What each lobby-side scene director (hub, character select, event) puts on its flow service, in
// this order: the SDK's back-key intercept, the listener that turns flow events into tutorial
// messages (a scene change is heard only by the flow service that makes it, so a scene without
// it never completes or starts the tutorials of that change) and the crash-breadcrumb listener.
// Lives with its director. Main thread only.

#include "flow/FlowServiceInterfaces.h"

#include <memory>

namespace game {

class FlowService;

class LobbyFlowHooks {
public:
    void Install(FlowService& io_flow);

private:
    std::unique_ptr<IFlowServiceBackCommandIntercept> m_backCommandIntercept;
    std::unique_ptr<IFlowServiceListener> m_tutorialListener;
    std::unique_ptr<IFlowServiceListener> m_crashBreadcrumbsListener;
};

} // namespace game
