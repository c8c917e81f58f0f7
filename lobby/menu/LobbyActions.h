#pragma once
// The hub's flow actions: start an activity's scene (from its button or the thought bubble),
// show the locked event's instruction, and leave the customer early for the character select.
// Each as a static routine, a code-built command and, where buttons carry it, a component.
// Main thread only.

#include "engine/core/Component.h"
#include "flow/IFlowAction.h"
#include "flow/actions/FlowActionCommand.h"
#include "progress/game/GameTypes.h"

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FALobbyStartActivityStatic {
    // Reports the press ("Thought_Bubble_Click" or "Selection_Page") and changes to the scene.
    static FlowActionResult Execute(FlowState& in_state, ActivityType in_type, bool in_fromBubble);
};
using FALobbyStartActivityCommand = FlowActionCommand<FALobbyStartActivityStatic, ActivityType, bool>;

class FALobbyStartActivity final : public engine::Component, public IFlowActionMono {
public:
    ActivityType m_activity = ActivityType::SALON;
    bool m_fromBubble = false;
    static void DescribeFields(engine::FieldList<FALobbyStartActivity>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

struct FALobbyShowUnlockInstructionStatic {
    static FlowActionResult Execute(FlowState& in_state);
};
using FALobbyShowUnlockInstructionCommand = FlowActionCommand<FALobbyShowUnlockInstructionStatic>;

class FALobbyShowUnlockInstruction final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FALobbyShowUnlockInstruction>&) {}
    FlowActionResult Execute(FlowState& in_state) override { return FALobbyShowUnlockInstructionStatic::Execute(in_state); }
};

struct FAGoToCharacterSelectEarlyStatic {
    // Completes and saves the customer, starts a new analytics loop, changes to the select.
    static FlowActionResult Execute(FlowState& in_state);
};
using FAGoToCharacterSelectEarlyCommand = FlowActionCommand<FAGoToCharacterSelectEarlyStatic>;

} // namespace game
