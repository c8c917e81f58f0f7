#pragma once
// Behaviours attached to the states of an animation controller: the controller calls
// OnStateEnter when one of its layers enters the state. IAnimatorController is what a
// behaviour may ask of the controller that runs it; the animator implements it. Owned by the
// controller's state (one instance per state and animator). Main thread only.

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int m_fullPathHash = 0;        // the state's identity within its controller
    float m_normalizedTime = 0.0f;  // 0 at the start, 1 at the end of one pass
};

class IAnimatorController {
public:
    virtual ~IAnimatorController() = default;
    virtual void SetInteger(std::string_view in_name, int in_value) = 0;
    // Restarts the state on the layer at the given point of its pass.
    virtual void Play(int in_stateHash, int in_layer, float in_normalizedTime) = 0;
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(IAnimatorController& /*io_animator*/, const AnimatorStateInfo& /*in_stateInfo*/,
                              int /*in_layerIndex*/) {}
};

} // namespace engine
