/*
 * Adapts widget components to the static actions: DescribeFields exposes the text settings,
 * OnCreate turns a state key's text into an enum value, and Execute passes the stored value on and
 * returns the answer. The parsed key is not a described field, so it stays NONE until OnCreate or
 * SetChangeState fills it. FAMoviePlay differs, calling one player function shared by all its
 * instances, which SetMoviePlayer fills.
 */
#include "flow/actions/FlowActionMonos.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "flow/actions/FlowActionStatics.h"

namespace game {
namespace {

// Returns a reference, so the setter and Execute work on the same function object. As a local
// static it is built on first use, which lets it be set at any point of start-up; until then it is
// empty.
std::function<bool(const std::string&)>& MoviePlayer() {
    static std::function<bool(const std::string&)> s_player;
    return s_player;
}

} // namespace

FlowStateType ParseFlowStateKey(const std::string& in_text, const char* in_where) {
    const std::optional<FlowStateType> type = engine::EnumFromName<FlowStateType>(in_text);
    // The text "NONE" is refused like an unknown name, so callers need to test for one value only.
    // The empty optional is tested first because reading it would be undefined.
    if (!type || *type == FlowStateType::NONE) {
        engine::Log::Error(in_where, "'{}' names no flow state key; the action will not run", in_text);
        return FlowStateType::NONE;
    }
    return *type;
}

void FAChangeState::DescribeFields(engine::FieldList<FAChangeState>& out_fields) {
    out_fields.Add("m_changeToState", &FAChangeState::m_changeToState);
}

// Both fields must change together: OnCreate parses the text again, so a key set before it would
// be overwritten by the old text's key.
void FAChangeState::SetChangeState(FlowStateType in_type) {
    m_changeToStateParsed = in_type;
    m_changeToState = std::string(engine::EnumToName(in_type));
}
void FAChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAChangeState::OnCreate"); }
// Uses the parsed key, not the text; changing m_changeToState directly after OnCreate does not
// alter the target.
FlowActionResult FAChangeState::Execute(FlowState& in_state) { return FAChangeStateStatic::Execute(in_state, m_changeToStateParsed); }

void FAPushModal::DescribeFields(engine::FieldList<FAPushModal>& out_fields) {
    out_fields.Add("m_pushState", &FAPushModal::m_pushState);
}

void FAPushModal::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPushModal::OnCreate"); }
FlowActionResult FAPushModal::Execute(FlowState& in_state) { return FAPushModalStatic::Execute(in_state, m_pushStateParsed); }

FlowActionResult FAPopState::Execute(FlowState& in_state) { return FAPopStateStatic::Execute(in_state); }

void FAPopAndChangeState::DescribeFields(engine::FieldList<FAPopAndChangeState>& out_fields) {
    out_fields.Add("m_changeToState", &FAPopAndChangeState::m_changeToState);
}

void FAPopAndChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAndChangeState::OnCreate"); }
FlowActionResult FAPopAndChangeState::Execute(FlowState& in_state) {
    return FAPopAndChangeStateStatic::Execute(in_state, m_changeToStateParsed);
}

void FAPopAllAndChangeState::DescribeFields(engine::FieldList<FAPopAllAndChangeState>& out_fields) {
    out_fields.Add("m_changeToState", &FAPopAllAndChangeState::m_changeToState);
}

void FAPopAllAndChangeState::OnCreate() {
    m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAllAndChangeState::OnCreate");
}
// Only the first step runs from this component; later steps run as commands on the openers.
FlowActionResult FAPopAllAndChangeState::Execute(FlowState& in_state) {
    return FAPopAllAndChangeStateStatic::Execute(in_state, m_changeToStateParsed);
}

void FAPopAndPushState::DescribeFields(engine::FieldList<FAPopAndPushState>& out_fields) {
    out_fields.Add("m_pushState", &FAPopAndPushState::m_pushState);
}

void FAPopAndPushState::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPopAndPushState::OnCreate"); }
FlowActionResult FAPopAndPushState::Execute(FlowState& in_state) { return FAPopAndPushStateStatic::Execute(in_state, m_pushStateParsed); }

void FAChangeScene::DescribeFields(engine::FieldList<FAChangeScene>& out_fields) {
    out_fields.Add("m_scene", &FAChangeScene::m_scene);
}

// The scene name is passed as it stands, with no check at creation as state keys have.
FlowActionResult FAChangeScene::Execute(FlowState& in_state) { return FAChangeSceneStatic::Execute(in_state, m_scene); }
void FAGenericMessage::DescribeFields(engine::FieldList<FAGenericMessage>& out_fields) {
    out_fields.Add("m_message", &FAGenericMessage::m_message);
}

FlowActionResult FAGenericMessage::Execute(FlowState& in_state) { return FAGenericMessageStatic::Execute(in_state, m_message); }
void FAWeblink::DescribeFields(engine::FieldList<FAWeblink>& out_fields) {
    out_fields.Add("m_url", &FAWeblink::m_url);
}

FlowActionResult FAWeblink::Execute(FlowState& in_state) { return FAWeblinkStatic::Execute(in_state, m_url); }

void FAMoviePlay::DescribeFields(engine::FieldList<FAMoviePlay>& out_fields) {
    out_fields.Add("m_moviePath", &FAMoviePlay::m_moviePath);
}

FlowActionResult FAMoviePlay::Execute(FlowState&) {
    // Calling an empty std::function throws std::bad_function_call, so a missing player is
    // answered here.
    if (!MoviePlayer()) {
        engine::Log::Warning("FAMoviePlay::Execute", "no movie player is set; '{}' not played", m_moviePath);
        return FlowActionResult::NOT_EXECUTED;
    }
    return MoviePlayer()(m_moviePath) ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

// Replaces the player for all FAMoviePlay components, including existing ones; an empty function
// removes it.
void FAMoviePlay::SetMoviePlayer(std::function<bool(const std::string&)> in_player) { MoviePlayer() = std::move(in_player); }

} // namespace game
