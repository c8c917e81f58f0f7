/*
 * Changes the scene through the flow system, letting a due ad go first; the component only passes
 * its serialised scene to the static Execute.
 */
#include "publisher/FAChangeSceneWithAd.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/actions/FAChangeScene.h"
#include "flow/actions/FlowActionSupport.h"
#include "framework/core/GlobalDirector.h"
#include "progress/StatService.h"
#include "publisher/AdService.h"

namespace game {

FlowActionResult FAChangeSceneWithAdStatic::Execute(FlowState& in_state, const std::string& in_scene) {
    FlowService* service = detail::ReadyService("FAChangeSceneWithAdStatic::Execute");
    if (service == nullptr) return FlowActionResult::NOT_EXECUTED;
    // Counted before the queue is read; in the other order, an ad made due by this change could
    // not show before the next one.
    if (StatService* stats = GlobalDirector::Service<StatService>()) stats->HandleEvent(AdService::k_sceneChangesKey);
    AdService* ads = GlobalDirector::Service<AdService>();
    if (ads != nullptr && ads->AdTransitionTriggerPoint(std::make_unique<FAChangeSceneCommand>(in_scene))) {
        return FlowActionResult::EXECUTED;
    }
    // Reached when no ad took over, so the change runs directly.
    return FAChangeSceneStatic::Execute(in_state, in_scene);
}

void FAChangeSceneWithAd::DescribeFields(engine::FieldList<FAChangeSceneWithAd>& out_fields) {
    out_fields.Add("m_scene", &FAChangeSceneWithAd::m_scene);
}

FlowActionResult FAChangeSceneWithAd::Execute(FlowState& in_state) { return FAChangeSceneWithAdStatic::Execute(in_state, m_scene); }

} // namespace game
