#pragma once
// Flow actions placed on a widget beside its interaction controller, set in the scene or
// template; each runs its FA<Name>Static when the widget's press is processed by its state.
// Actions that name a state key as text parse it once in OnCreate, by exact name; text that names
// no key is logged and the action then answers NOT_EXECUTED. Owned by their scene object.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include <functional>
#include <string>

namespace game {

// The key named by in_text, or NONE (with a log line naming in_where) when it names none.
FlowStateType ParseFlowStateKey(const std::string& in_text, const char* in_where);

class FAChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAChangeState>& out_fields);
    // Sets the key and its text.
    void SetChangeState(FlowStateType in_type);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

class FAPushModal final : public engine::Component, public IFlowActionMono {
public:
    std::string m_pushState;
    FlowStateType m_pushStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPushModal>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

class FAPopState final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAPopState>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

class FAPopAndChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAndChangeState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

class FAPopAllAndChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAllAndChangeState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

class FAPopAndPushState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_pushState;
    FlowStateType m_pushStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAndPushState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

class FAChangeScene final : public engine::Component, public IFlowActionMono {
public:
    std::string m_scene;
    static void DescribeFields(engine::FieldList<FAChangeScene>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

class FAGenericMessage final : public engine::Component, public IFlowActionMono {
public:
    std::string m_message;
    static void DescribeFields(engine::FieldList<FAGenericMessage>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

class FAWeblink final : public engine::Component, public IFlowActionMono {
public:
    std::string m_url;
    static void DescribeFields(engine::FieldList<FAWeblink>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

// Plays a movie full screen (black background, cancelled by any touch, fitted keeping its
// aspect) with the platform's movie player.
class FAMoviePlay final : public engine::Component, public IFlowActionMono {
public:
    std::string m_moviePath;
    static void DescribeFields(engine::FieldList<FAMoviePlay>& out_fields);
    void SetMoviePath(std::string in_path) { m_moviePath = std::move(in_path); }
    // EXECUTED when the player accepted the movie, else NOT_EXECUTED.
    FlowActionResult Execute(FlowState& in_state) override;
    // The platform's movie player (answers whether it accepted the path), set at start-up.
    static void SetMoviePlayer(std::function<bool(const std::string&)> in_player);
};

} // namespace game
