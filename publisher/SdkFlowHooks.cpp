/*
 * Connects the flow service to the SDK: it offers the SDK the back key and turns flow events into
 * crash-report breadcrumbs. Both paths look up the current World and its VantixMgr on every call
 * and keep nothing between calls. Without a World the key is reported as not consumed and the
 * breadcrumb is dropped.
 */
#include "publisher/SdkFlowHooks.h"

#include "engine/core/World.h"
#include "flow/FlowState.h"
#include "publisher/sdk/VantixCrashToolService.h"
#include "publisher/sdk/VantixMgr.h"

#include <string_view>

namespace game {

namespace {

void AddBreadCrumb(std::string_view in_prefix, std::string_view in_name) {
    engine::World* world = engine::World::Current();
    VantixCrashToolService* crashTool = world != nullptr ? VantixMgr::Instance(*world).GetCrashMonitoringToolService() : nullptr;
    // Leaving before the text is built spares the string work when no crash tool is there to take
    // it.
    if (crashTool == nullptr) return;
    std::string crumb(in_prefix);
    crumb += in_name;
    crashTool->AddBreadCrumb(crumb);
}

} // namespace

bool VantixBackCommandIntercept::HandleBackCommand() {
    engine::World* world = engine::World::Current();
    return world != nullptr && VantixMgr::Instance(*world).OnBackPressed();
}

void VantixCrashBreadcrumbsFlowServiceListener::OnReady(FlowState* in_top) {
    // A null state still leaves a trace: the crumb then reads "FlowState Ready: none".
    AddBreadCrumb("FlowState Ready: ", in_top != nullptr ? std::string_view(in_top->GetName()) : "none");
}

void VantixCrashBreadcrumbsFlowServiceListener::OnTransition(FlowState*, FlowState* in_to) {
    // Only the destination is recorded; the state being left is ignored.
    AddBreadCrumb("FlowState Transition: ", in_to != nullptr ? std::string_view(in_to->GetName()) : "none");
}

void VantixCrashBreadcrumbsFlowServiceListener::OnSceneTransition(const std::string& in_scene) {
    AddBreadCrumb("FlowScene Transition: ", in_scene);
}

} // namespace game
