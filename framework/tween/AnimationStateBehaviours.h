#pragma once
// Two behaviours for the states of an animation controller, each acting once per instance at
// the first entry into its state: AnimationVariationChooser picks a random variant for each
// named integer parameter; AnimationStateStaggerMotionBehaviour restarts the state at a random
// point, so objects sharing one controller do not move in step. Owned by the controller's
// state. Main thread only.

#include "engine/render/StateMachineBehaviour.h"
#include "engine/serial/FieldsFwd.h"

#include <string>
#include <vector>

namespace game {

class AnimationVariationChooser final : public engine::StateMachineBehaviour {
public:
    std::vector<std::string> m_variationVariables;  // serialised: integer parameter names
    std::vector<int> m_variationAmounts;            // serialised: variants of each

    static void DescribeFields(engine::FieldList<AnimationVariationChooser>& out_fields);

    // Arrays empty or of unequal length pick nothing, and the next entry tries again.
    void OnStateEnter(engine::IAnimatorController& io_animator, const engine::AnimatorStateInfo& in_stateInfo,
                      int in_layerIndex) override;
    bool HasPickedVariants() const { return m_hasPickedVariants; }

private:
    bool m_hasPickedVariants = false;
};

class AnimationStateStaggerMotionBehaviour final : public engine::StateMachineBehaviour {
public:
    static void DescribeFields(engine::FieldList<AnimationStateStaggerMotionBehaviour>&) {}

    void OnStateEnter(engine::IAnimatorController& io_animator, const engine::AnimatorStateInfo& in_stateInfo,
                      int in_layerIndex) override;

private:
    bool m_hasStaggered = false;
};

} // namespace game
