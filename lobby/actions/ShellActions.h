#pragma once
// The shell's small flow actions: the sound switch (saved at once), a button's click sound,
// quitting the application and handing "finish" to the state that asked (the approval commands
// of the back key's two confirmations, given to the flow's back-key dialogs at install), the
// direct jump to the lobby with the next customer, and the flow-state type of an activity's
// main screen. Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"
#include "flow/actions/FlowActionCommand.h"
#include "progress/game/GameTypes.h"

#include <string>
#include <string_view>

namespace engine {
template <class T> class FieldList;
}

namespace game {

// Plays one non-positional sound of the banks; false when there is no audio service or it
// refuses the sound.
bool PlayShellSound(std::string_view in_soundID);

struct FAAudioMuteToggleStatic {
    static FlowActionResult Execute(FlowState* in_state);
};

class FAAudioMuteToggle final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAAudioMuteToggle>&) {}
    FlowActionResult Execute(FlowState& in_state) override { return FAAudioMuteToggleStatic::Execute(&in_state); }
};

struct FAPlaySound2DStatic {
    static FlowActionResult Execute(FlowState* in_state, const std::string& in_soundID);
};

class FAPlaySound2DCommand final : public IFlowActionCommand {
public:
    explicit FAPlaySound2DCommand(std::string in_soundID) : m_soundID(std::move(in_soundID)) {}
    FlowActionResult Execute(FlowState& in_state) override { return FAPlaySound2DStatic::Execute(&in_state, m_soundID); }

private:
    std::string m_soundID;
};

class FAPlaySound2D final : public engine::Component, public IFlowActionMono {
public:
    std::string m_soundID;
    static void DescribeFields(engine::FieldList<FAPlaySound2D>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override { return FAPlaySound2DStatic::Execute(&in_state, m_soundID); }
};

struct FAQuitGameStatic {
    static FlowActionResult Execute(FlowState& in_state);
};
using FAQuitGameCommand = FlowActionCommand<FAQuitGameStatic>;

struct FAReturnToLobbyMessageStatic {
    static FlowActionResult Execute(FlowState& in_state);
};
using FAReturnToLobbyMessageCommand = FlowActionCommand<FAReturnToLobbyMessageStatic>;

// Bound to a scene event: the next scripted customer, then "MainMenu" loaded directly.
class PrimitiveChangeToLobby final : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<PrimitiveChangeToLobby>&) {}
    void ChangeToLobby();
};

struct ShriekFlowStateTypeUtils {
    // The flow-state type of the activity scene's main screen; COUNT when there is none.
    static FlowStateType GetFlowStateTypeForActivityType(ActivityType in_type);
};

} // namespace game
