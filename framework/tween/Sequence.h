#pragma once
// Plays steps in groups: a group is a step followed by every step that starts with it (any
// start mode but AFTER_PREVIOUS); the next group starts once the last step of the group before
// it has finished. The owner calls Update once per frame. Steps are shared with the sequences
// they were added to. Main thread only.

#include "framework/tween/SequenceStep.h"

#include <memory>
#include <vector>

namespace game {

class Sequence {
public:
    // Appends the step; null is ignored.
    void AddStep(std::shared_ptr<SequenceStep> in_stepToAdd);
    // Appends every step of the other sequence (the same step objects), in order.
    void AddSequence(const Sequence& in_sequenceToAdd);

    // Starts the first group; nothing without steps.
    void Start();
    // Forgets the running steps and the next group; the steps are not told.
    void Stop();
    // Skips the running steps, which leave at the next update.
    void SkipActiveStep();
    // Skips the running steps and every step not yet started, then stops.
    void SkipAll();
    void Update();
    bool HasFinished() const { return m_activeSteps.empty() && m_nextStep == k_none; }

private:
    static constexpr std::size_t k_none = static_cast<std::size_t>(-1);

    void StartGroup(std::size_t in_first);

    std::vector<std::shared_ptr<SequenceStep>> m_sequence;
    std::vector<SequenceStep*> m_activeSteps;  // into m_sequence; capacity for all steps
    std::size_t m_nextStep = k_none;           // index in m_sequence of the next group's first step
};

} // namespace game
