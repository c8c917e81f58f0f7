#pragma once
// Behaviours attached to the states of an animation controller: the animator calls
// OnStateEnter when one of its layers enters the state, OnStateUpdate on each of its updates
// while the state plays, and OnStateExit when the layer leaves it. IAnimatorController is what
// a behaviour may ask of the animator that runs it (engine/anim/Animator implements it). Owned
// by the animator (one instance per state and animator). Main thread only.

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int m_fullPathHash = 0;        // the state's identity within its controller ("Layer.State")
    int m_shortNameHash = 0;       // of the state's own name
    float m_normalizedTime = 0.0f;  // 0 at the start, 1 at the end of one pass (more when looping)
    float m_length = 0.0f;          // seconds of one pass
};

class IAnimatorController {
public:
    virtual ~IAnimatorController() = default;
    virtual void SetInteger(std::string_view in_name, int in_value) = 0;
    // Restarts the state (by full path or short name hash) on the layer at the given point of its pass.
    virtual void Play(int in_stateHash, int in_layer, float in_normalizedTime) = 0;
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(IAnimatorController& /*io_animator*/, const AnimatorStateInfo& /*in_stateInfo*/,
                              int /*in_layerIndex*/) {}
    virtual void OnStateUpdate(IAnimatorController& /*io_animator*/, const AnimatorStateInfo& /*in_stateInfo*/,
                               int /*in_layerIndex*/) {}
    virtual void OnStateExit(IAnimatorController& /*io_animator*/, const AnimatorStateInfo& /*in_stateInfo*/,
                             int /*in_layerIndex*/) {}
};

} // namespace engine
