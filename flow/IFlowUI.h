#pragma once
// What a flow state requires of its UI (implemented by UIBase): one request per life-cycle
// step, each answering how far the UI has got, and the UI's own life-cycle state.

#include "flow/FlowFSM.h"
#include "flow/FlowTypes.h"

namespace engine { class SceneObject; }

namespace game {

class FlowState;

class IFlowUI {
public:
    virtual ~IFlowUI() = default;

    // Links the UI to its state (null for the curtain) and starts its life cycle.
    virtual void Initialize(FlowState* in_state) = 0;
    virtual FlowStateProgress Present() = 0;
    virtual FlowStateProgress Activate() = 0;
    virtual FlowStateProgress Deactivate() = 0;
    virtual FlowStateProgress Dismiss() = 0;
    virtual FlowStateProgress Background() = 0;
    virtual FlowStateProgress Foreground() = 0;
    virtual FlowStateProgress Busy() = 0;
    virtual FlowStateProgress Ready() = 0;
    virtual FlowState* GetFlowState() const = 0;
    virtual engine::SceneObject& GetSceneObject() const = 0;
    // COUNT while the UI has no machine yet.
    virtual FlowStateFSM::State GetFSMState() const = 0;
};

} // namespace game
