#pragma once
// A runnable step of a Sequence. Shared by the sequences that hold it (std::shared_ptr);
// main thread only.

#include "framework/tween/SequenceStepData.h"

namespace game {

class SequenceStep {
public:
    virtual ~SequenceStep() = default;

    virtual SequenceStepData::StepStartMode GetStartMode() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Jumps to the end state and stops.
    virtual void Skip() = 0;
    virtual void Update() = 0;
    virtual bool HasFinished() const = 0;
};

} // namespace game
