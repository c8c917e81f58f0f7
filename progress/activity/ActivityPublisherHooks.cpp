/*
 * Looks the hooks up in the current World on each call rather than keeping a pointer, so hooks
 * filled in later are found by the next call.
 */
#include "progress/activity/ActivityPublisherHooks.h"

#include "engine/core/World.h"
#include "flow/actions/FAChangeScene.h"

namespace game {

const ActivityPublisherHooks* ActivityPublisherHooks::Find() { return engine::World::FindCurrent<ActivityPublisherHooks>(); }

FlowActionResult ActivityPublisherHooks::ChangeScene(FlowState& io_state, const std::string& in_scene) {
    const ActivityPublisherHooks* hooks = Find();
    if (hooks != nullptr && hooks->m_changeSceneWithAd) return hooks->m_changeSceneWithAd(io_state, in_scene);
    return FAChangeSceneStatic::Execute(io_state, in_scene);
}

} // namespace game
