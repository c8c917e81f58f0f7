/*
 * Leaves the scene through the flow service in a fixed order: check the service, count the change,
 * sideline the invocation, change the scene. The component form only supplies its m_scene.
 */
#include "flow/actions/FAChangeScene.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

FlowActionResult FAChangeSceneStatic::Execute(FlowState& in_state, const std::string& in_scene) {
    FlowService* service = detail::ReadyService("FAChangeSceneStatic::Execute");
    if (service == nullptr) return FlowActionResult::NOT_EXECUTED;
    // Counted after the service check, so a refused change is not counted. An empty std::function
    // would throw when called, hence the second test.
    if (auto* counter = engine::World::FindCurrent<Counter>(); counter != nullptr && counter->m_count) counter->m_count();
    detail::SidelineInvocation(in_state);
    service->ChangeScene(in_scene);
    return FlowActionResult::EXECUTED;
}

void FAChangeScene::DescribeFields(engine::FieldList<FAChangeScene>& out_fields) { out_fields.Add("m_scene", &FAChangeScene::m_scene); }
FlowActionResult FAChangeScene::Execute(FlowState& in_state) { return FAChangeSceneStatic::Execute(in_state, m_scene); }

} // namespace game
