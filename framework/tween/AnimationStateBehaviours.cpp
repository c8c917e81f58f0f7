/*
 * Randomises animator states through the controller handed to OnStateEnter. Both behaviours draw
 * from one generator and set their own flag once they have acted, so later entries return early.
 */
#include "framework/tween/AnimationStateBehaviours.h"

#include "engine/serial/Fields.h"

#include <algorithm>
#include <random>

namespace game {
namespace {

std::mt19937& Generator() {
    // Seeded once at first use and shared by all instances. Each draw changes its state without a
    // lock.
    static std::mt19937 s_generator{std::random_device{}()};
    return s_generator;
}

} // namespace

void AnimationVariationChooser::DescribeFields(engine::FieldList<AnimationVariationChooser>& out_fields) {
    out_fields.Add("variationVariables", &AnimationVariationChooser::m_variationVariables)
        .Add("variationAmounts", &AnimationVariationChooser::m_variationAmounts);
}

void AnimationVariationChooser::OnStateEnter(engine::IAnimatorController& io_animator,
                                             const engine::AnimatorStateInfo& /*in_stateInfo*/, int /*in_layerIndex*/) {
    // Both arrays are indexed together below, so unequal lengths must stop here.
    if (m_hasPickedVariants || m_variationVariables.empty() || m_variationVariables.size() != m_variationAmounts.size()) {
        return;
    }
    // The bounds of the distribution are inclusive, hence the minus one: an amount of 3 picks 0, 1
    // or 2.
    for (std::size_t index = 0; index < m_variationVariables.size(); ++index) {
        // An amount below one has only the variant 0.
        std::uniform_int_distribution<int> pick(0, std::max(m_variationAmounts[index], 1) - 1);
        io_animator.SetInteger(m_variationVariables[index], pick(Generator()));
    }
    m_hasPickedVariants = true;
}

void AnimationStateStaggerMotionBehaviour::OnStateEnter(engine::IAnimatorController& io_animator,
                                                        const engine::AnimatorStateInfo& in_stateInfo, int in_layerIndex) {
    if (m_hasStaggered) return;
    std::uniform_real_distribution<float> point(0.0f, 1.0f);
    // Replays the same state on the same layer from a random fraction of its length.
    io_animator.Play(in_stateInfo.m_fullPathHash, in_layerIndex, point(Generator()));
    m_hasStaggered = true;
}

} // namespace game
