#pragma once
// Ready-made flow states whose key, layer and name are constructor arguments: FSGeneric itself,
// FSGMAD (a table from generic messages to commands) and FSGTimed (runs a timer while ACTIVE).
// Usually registered in the scene's FlowStateSet and reused; shared objects like every state.
// Main thread only.

#include "flow/FlowState.h"
#include "flow/IFlowAction.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class FSGeneric : public FlowState {
public:
    FSGeneric(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name)
        : FSGeneric(in_type, in_layer, std::move(in_name), UIAcquisitionMethod::NONE) {}

    FlowStateType GetFlowStateType() const override { return m_type; }
    FlowStateLayer GetFlowStateLayer() const override { return m_layer; }

protected:
    // For subclasses that have a UI.
    FSGeneric(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name, UIAcquisitionMethod in_method)
        : FlowState(std::move(in_name), in_method), m_type(in_type), m_layer(in_layer) {}

    FlowStateType m_type;
    FlowStateLayer m_layer;
};

// Answers a generic message by running the command the table holds for it.
class FSGMAD : public FSGeneric {
public:
    using MessageTable = std::map<std::string, std::unique_ptr<IFlowActionCommand>>;

    FSGMAD(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name, MessageTable in_table = {})
        : FSGeneric(in_type, in_layer, std::move(in_name)), m_MAD(std::move(in_table)) {}

    // The command's answer, run on this state; NO_ACTION for a message not in the table.
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

protected:
    // For subclasses that have a UI.
    FSGMAD(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name, UIAcquisitionMethod in_method)
        : FSGeneric(in_type, in_layer, std::move(in_name), in_method) {}

    MessageTable m_MAD;
};

// Counts APP time down while ACTIVE; the timer restarts at the duration on every activation.
// A skippable state also updates its transactions and presses; one that is not ignores both.
class FSGTimed : public FSGeneric {
public:
    FSGTimed(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name, float in_duration, bool in_skippable)
        : FSGTimed(in_type, in_layer, std::move(in_name), in_duration, in_skippable, UIAcquisitionMethod::NONE) {}

    // Postpones the expiry; lost if the state is not ACTIVE, as activation restarts the timer.
    void AddExtraTime(float in_seconds) { m_timer += in_seconds; }
    float GetTimer() const { return m_timer; }

protected:
    FSGTimed(FlowStateType in_type, FlowStateLayer in_layer, std::string in_name, float in_duration, bool in_skippable,
             UIAcquisitionMethod in_method)
        : FSGeneric(in_type, in_layer, std::move(in_name), in_method), m_duration(in_duration), m_timer(in_duration),
          m_skippable(in_skippable) {}

    // Every ACTIVE frame once the timer is at or below zero.
    virtual void OnTimerExpired() {}
    void StartActiveState() override;
    void UpdateActiveState() override;

    float m_duration;
    float m_timer;
    bool m_skippable;
};

} // namespace game
