#pragma once
// The registry of the current scene's reusable states, keyed by FlowStateType. The scene's
// director clears and fills it when the scene starts; flow actions and game code look states up
// by key; the flow service clears it when it leaves the scene. States made on demand (dialogs)
// are not registered. One registry per World (in its context); main thread only.

#include "flow/FlowTypes.h"

#include <map>
#include <memory>

namespace game {

class FlowState;

class FlowStateSet {
public:
    static void ClearStaticStates();
    // False (and a log line) for a null state or a key already present, which keeps its state.
    static bool AddStaticState(FlowStateType in_type, std::shared_ptr<FlowState> in_state);
    // The state under the key; null (and a log line) when the key is missing.
    static std::shared_ptr<FlowState> GetStaticState(FlowStateType in_type);
    static bool HasStaticState(FlowStateType in_type);

private:
    // The running World's registry; null when no world runs.
    static std::map<FlowStateType, std::shared_ptr<FlowState>>* States();
};

} // namespace game
