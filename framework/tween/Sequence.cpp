/*
 * Keeps the steps in order, a list of those running and the index of the next group. Start
 * launches the first group, and each Update drops finished steps, may launch one more group and
 * then advances what runs. Steps from different groups can overlap.
 */
#include "framework/tween/Sequence.h"

#include <algorithm>

namespace game {

void Sequence::AddStep(std::shared_ptr<SequenceStep> in_stepToAdd) {
    if (in_stepToAdd == nullptr) return;
    m_sequence.push_back(std::move(in_stepToAdd));
    m_activeSteps.reserve(m_sequence.size());
}

void Sequence::AddSequence(const Sequence& in_sequenceToAdd) {
    // Copied first: a sequence may be appended to itself.
    const std::vector<std::shared_ptr<SequenceStep>> steps = in_sequenceToAdd.m_sequence;
    for (const std::shared_ptr<SequenceStep>& step : steps) AddStep(step);
}

void Sequence::Start() {
    if (m_sequence.empty()) return;
    Stop();
    StartGroup(0);
}

void Sequence::Stop() {
    m_activeSteps.clear();
    m_nextStep = k_none;
}

// Starts the step at in_first whatever its start mode, then those that follow up to the next
// AFTER_PREVIOUS. With modes after, with, after, StartGroup(0) starts steps 0 and 1 and leaves
// m_nextStep at 2. Update then waits for step 1 alone, so step 2 may start while step 0 still
// runs.
void Sequence::StartGroup(std::size_t in_first) {
    std::size_t index = in_first;
    do {
        SequenceStep* step = m_sequence[index].get();
        step->Start();
        m_activeSteps.push_back(step);
        ++index;
    } while (index < m_sequence.size() &&
             m_sequence[index]->GetStartMode() != SequenceStepData::StepStartMode::AFTER_PREVIOUS);
    m_nextStep = index < m_sequence.size() ? index : k_none;
}

void Sequence::Update() {
    std::erase_if(m_activeSteps, [](SequenceStep* in_step) { return in_step->HasFinished(); });
    // Only the last step of the previous group gates the next one.
    if (m_nextStep != k_none && m_sequence[m_nextStep - 1]->HasFinished()) StartGroup(m_nextStep);
    // A group started just above gets its first update in this same call.
    for (SequenceStep* step : m_activeSteps) step->Update();
}

void Sequence::SkipActiveStep() {
    for (SequenceStep* step : m_activeSteps) step->Skip();
}

void Sequence::SkipAll() {
    SkipActiveStep();
    if (m_nextStep != k_none) {
        for (std::size_t index = m_nextStep; index < m_sequence.size(); ++index) m_sequence[index]->Skip();
    }
    Stop();
}

} // namespace game
