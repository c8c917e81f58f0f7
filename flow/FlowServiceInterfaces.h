#pragma once
// What the flow service calls on the objects that watch it or borrow its input. All are owned
// elsewhere; an owner removes or releases itself before it goes.

#include <string>

namespace game {

class FlowState;

// Hears every entry into READY, every transition and the scene exit.
class IFlowServiceListener {
public:
    virtual ~IFlowServiceListener() = default;
    virtual void OnReady(FlowState* in_top) = 0;
    virtual void OnTransition(FlowState* in_from, FlowState* in_to) = 0;
    virtual void OnSceneTransition(const std::string& in_scene) = 0;
};

// Sees the back key before any state; true when it consumed the key.
class IFlowServiceBackCommandIntercept {
public:
    virtual ~IFlowServiceBackCommandIntercept() = default;
    virtual bool HandleBackCommand() = 0;
};

// An outside object that holds input exclusively; forced off by every transition and scene exit.
class IFlowServiceExternalEngage {
public:
    virtual ~IFlowServiceExternalEngage() = default;
    virtual std::string GetName() const = 0;
    virtual void OnForcedDisengage() = 0;
};

} // namespace game
