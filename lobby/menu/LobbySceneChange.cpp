/*
 * Asks the state's flow service whether it can take a change before handing over to the plain
 * scene change, which does the rest.
 */
#include "lobby/menu/LobbySceneChange.h"

#include "flow/FlowService.h"
#include "flow/actions/FAChangeScene.h"

namespace game {

FlowActionResult ChangeSceneWithAd(FlowState& in_state, const std::string& in_scene) {
    const FlowService* flow = in_state.GetFlowService();
    if (flow == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
    return FAChangeSceneStatic::Execute(in_state, in_scene);
}

} // namespace game
