#pragma once
// Flow actions built in code with their arguments, handed to transactions, message tables or
// services that run them later; each runs its FA<Name>Static on the state it is given (for a
// transaction, the opener). Owned by whoever holds them (usually a FlowTransaction). Main thread only.

#include "engine/core/Ref.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include <memory>
#include <string>

namespace game {

class UIInteractionController;

class FAChangeStateCommand final : public IFlowActionCommand {
public:
    explicit FAChangeStateCommand(FlowStateType in_toType) : m_toType(in_toType) {}
    FlowActionResult Execute(FlowState& in_state) override;
    FlowStateType m_toType;
};

class FAPushModalCommand final : public IFlowActionCommand {
public:
    explicit FAPushModalCommand(FlowStateType in_pushType) : m_pushType(in_pushType) {}
    FlowActionResult Execute(FlowState& in_state) override;
    FlowStateType m_pushType;
};

class FAPopStateCommand final : public IFlowActionCommand {
public:
    FlowActionResult Execute(FlowState& in_state) override;
};

class FAPopAndChangeStateCommand final : public IFlowActionCommand {
public:
    explicit FAPopAndChangeStateCommand(FlowStateType in_toType) : m_toType(in_toType) {}
    FlowActionResult Execute(FlowState& in_state) override;
    FlowStateType m_toType;
};

class FAPopAllAndChangeStateCommand final : public IFlowActionCommand {
public:
    explicit FAPopAllAndChangeStateCommand(FlowStateType in_toType) : m_toType(in_toType) {}
    FlowActionResult Execute(FlowState& in_state) override;
    FlowStateType m_toType;
};

class FAChangeSceneCommand final : public IFlowActionCommand {
public:
    explicit FAChangeSceneCommand(std::string in_scene) : m_scene(std::move(in_scene)) {}
    FlowActionResult Execute(FlowState& in_state) override;
    std::string m_scene;
};

class FAGenericMessageCommand final : public IFlowActionCommand {
public:
    explicit FAGenericMessageCommand(std::string in_message) : m_message(std::move(in_message)) {}
    FlowActionResult Execute(FlowState& in_state) override;
    std::string m_message;
};

// Queues a press again on m_targetState, whatever state runs the command.
class FAAddInteractionControllerCommand final : public IFlowActionCommand {
public:
    FAAddInteractionControllerCommand(std::weak_ptr<FlowState> in_targetState, UIInteractionController& in_controller);
    // NOT_EXECUTED (with a log line) when the target state or the controller is gone.
    FlowActionResult Execute(FlowState& in_state) override;
    std::weak_ptr<FlowState> m_targetState;
    engine::Ref<UIInteractionController> m_interactionController;
};

class FAWeblinkCommand final : public IFlowActionCommand {
public:
    explicit FAWeblinkCommand(std::string in_url) : m_url(std::move(in_url)) {}
    FlowActionResult Execute(FlowState& in_state) override;
    std::string m_url;
};

} // namespace game
