/*
 * Builds a director's three flow hooks, keeps each in a unique_ptr member and hands the flow
 * service only the raw pointer, so this object must live for as long as the service uses them.
 */
#include "lobby/LobbyFlowHooks.h"

#include "flow/FlowService.h"
#include "progress/tutorial/TutorialFlowServiceListener.h"
#include "publisher/SdkFlowHooks.h"

namespace game {

void LobbyFlowHooks::Install(FlowService& io_flow) {
    m_backCommandIntercept = std::make_unique<VantixBackCommandIntercept>();
    io_flow.SetBackCommandIntercept(m_backCommandIntercept.get());
    m_tutorialListener = std::make_unique<TutorialFlowServiceListener>();
    io_flow.AddListener(m_tutorialListener.get());
    m_crashBreadcrumbsListener = std::make_unique<VantixCrashBreadcrumbsFlowServiceListener>();
    io_flow.AddListener(m_crashBreadcrumbsListener.get());
}

} // namespace game
