#include "flow/actions/FlowActionMonos.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/actions/FlowActionStatics.h"

namespace game {
FlowStateType ParseFlowStateKey(const std::string& in_text, const char* in_where) {
    const std::optional<FlowStateType> type = engine::EnumFromName<FlowStateType>(in_text);
    if (!type || *type == FlowStateType::NONE) {
        engine::Log::Error(in_where, "'{}' names no flow state key; the action will not run", in_text);
        return FlowStateType::NONE;
    }
    return *type;
}

void FAChangeState::SetChangeState(FlowStateType in_type) {
    m_changeToStateParsed = in_type;
    m_changeToState = std::string(engine::EnumToName(in_type));
}
void FAChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAChangeState::OnCreate"); }
FlowActionResult FAChangeState::Execute(FlowState& in_state) { return FAChangeStateStatic::Execute(in_state, m_changeToStateParsed); }

void FAPushModal::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPushModal::OnCreate"); }
FlowActionResult FAPushModal::Execute(FlowState& in_state) { return FAPushModalStatic::Execute(in_state, m_pushStateParsed); }

FlowActionResult FAPopState::Execute(FlowState& in_state) { return FAPopStateStatic::Execute(in_state); }

void FAPopAndChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAndChangeState::OnCreate"); }
FlowActionResult FAPopAndChangeState::Execute(FlowState& in_state) {
    return FAPopAndChangeStateStatic::Execute(in_state, m_changeToStateParsed);
}

void FAPopAllAndChangeState::OnCreate() {
    m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAllAndChangeState::OnCreate");
}
FlowActionResult FAPopAllAndChangeState::Execute(FlowState& in_state) {
    return FAPopAllAndChangeStateStatic::Execute(in_state, m_changeToStateParsed);
}

void FAPopAndPushState::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPopAndPushState::OnCreate"); }
FlowActionResult FAPopAndPushState::Execute(FlowState& in_state) { return FAPopAndPushStateStatic::Execute(in_state, m_pushStateParsed); }

FlowActionResult FAChangeScene::Execute(FlowState& in_state) { return FAChangeSceneStatic::Execute(in_state, m_scene); }
FlowActionResult FAGenericMessage::Execute(FlowState& in_state) { return FAGenericMessageStatic::Execute(in_state, m_message); }
FlowActionResult FAWeblink::Execute(FlowState& in_state) { return FAWeblinkStatic::Execute(in_state, m_url); }

FlowActionResult FAMoviePlay::Execute(FlowState&) {
    MoviePlayer* player = GetWorld().GetContext().Find<MoviePlayer>();
    if (player == nullptr || !player->m_play) {
        engine::Log::Warning("FAMoviePlay::Execute", "no movie player is set; '{}' not played", m_moviePath);
        return FlowActionResult::NOT_EXECUTED;
    }
    return player->m_play(m_moviePath) ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

} // namespace game
