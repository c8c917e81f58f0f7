#pragma once
// One link of a hair strand: its point, length to the next point, state and joint limit.
// Segments are held by value in their strand's chain and reached by index, so nothing keeps a
// pointer to one across an edit. Main thread only.

#include "character/model/HairData.h"

#include <glm/vec2.hpp>

#include <vector>

namespace game {

// Joint limit of a segment's angle: ascending toggle angles cut the circle into zones that
// alternate, free first ([0, t0) free, [t0, t1) hard, ...).
class HairFreedomRange {
public:
    void SetToggles(const std::vector<float>& in_toggles) { m_toggleAngles.assign(in_toggles.begin(), in_toggles.end()); }
    // Free within +-in_half of a straight continuation.
    void SetSymmetric(float in_half);
    const std::vector<float>& GetToggles() const { return m_toggleAngles; }

    // Hard when the count of toggles <= the angle is odd.
    bool IsAngleInHardZone(float in_angle) const;
    // Moves an angle in a hard zone to the nearer border (ties go to the upper one); true
    // when it moved.
    bool CorrectAngle(float& io_angle) const;

private:
    std::vector<float> m_toggleAngles;
};

class HairSegment {
public:
    enum class HairState { LockedFromRoot = 0, Locked = 1, Stiff = 2, Free = 3 };
    enum class SimulationMode { Kinematic = 0, Code = 1 };

    static constexpr float k_managedAngularConstraintDamping = 1.0f;
    static constexpr float k_normalLinearDamping = 8.0f;

    explicit HairSegment(float in_length = 0.0f) : Length(in_length) {}

    // Sets the state with its gravity scale and simulation mode from the fixed table.
    void SetHairState(HairState in_state);
    bool IsCode() const { return SimMode == SimulationMode::Code; }

    HairSegmentData CreateData() const;
    // Length, angle (also the styled angle) and state from a record; an unknown state number
    // is read as Free.
    void ApplyData(const HairSegmentData& in_data);

    int IndexInStrand = 0;
    float Length = 0.0f;        // to the next point; 0 for the tip
    float StrandLength = 0.0f;  // along the chain from the root to this point
    bool HasRange = false;
    HairFreedomRange Range;     // read only when HasRange
    float Wet = 0.0f;
    HairState State = HairState::Free;
    SimulationMode SimMode = SimulationMode::Code;
    glm::vec2 Pos{0.0f};
    glm::vec2 PrevPos{0.0f};
    glm::vec2 LinearVelocity{0.0f};
    float Angle = 0.0f;
    // Styled target; for LockedFromRoot segments relative to the head's angle.
    float StyledAngle = 0.0f;
    float AngularVelocity = 0.0f;  // degrees per step
    float InvMass = 1.0f;
    float GravityScale = 1.0f;
    float LinearDamping = 0.0f;
    float AngularConstraintDamping = k_managedAngularConstraintDamping;
};

} // namespace game
