/*
 * Holds the joint limit arithmetic of a segment, its state table and its conversion to and from a
 * saved record. A limit is a sorted list of toggle angles, and a binary search for the angle tells
 * by odd or even position whether it is forbidden.
 */
#include "hair/sim/HairSegment.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

// A half of 30 gives toggles 30 and 330: free below 30, hard from 30 up to 330, free again above.
// The half must stay under 180 to keep the list ascending.
void HairFreedomRange::SetSymmetric(float in_half) {
    m_toggleAngles.resize(2);
    m_toggleAngles[0] = in_half;
    m_toggleAngles[1] = 360.0f - in_half;
}

bool HairFreedomRange::IsAngleInHardZone(float in_angle) const {
    const auto firstAbove = std::upper_bound(m_toggleAngles.begin(), m_toggleAngles.end(), in_angle);
    return ((firstAbove - m_toggleAngles.begin()) & 1) != 0;
}

// With toggles 30 and 330, an angle of 100 goes to 30 and one of 180, equally far from both, to
// 330. A hard zone left open by an odd count ends at 360, so the result can be 360 and needs
// wrapping.
bool HairFreedomRange::CorrectAngle(float& io_angle) const {
    if (m_toggleAngles.empty()) return false;
    const int count = static_cast<int>(m_toggleAngles.size());
    const int k = static_cast<int>(std::upper_bound(m_toggleAngles.begin(), m_toggleAngles.end(), io_angle) -
                                   m_toggleAngles.begin());
    if ((k & 1) == 0) return false;
    const float lower = m_toggleAngles[k - 1];
    const float upper = k < count ? m_toggleAngles[k] : 360.0f;
    io_angle = (io_angle - lower < upper - io_angle) ? lower : upper;
    return true;
}

void HairSegment::SetHairState(HairState in_state) {
    State = in_state;
    switch (in_state) {
    case HairState::LockedFromRoot:
    case HairState::Locked: GravityScale = 0.0f; SimMode = SimulationMode::Kinematic; break;
    case HairState::Stiff: GravityScale = 0.0f; SimMode = SimulationMode::Code; break;
    case HairState::Free: GravityScale = 1.0f; SimMode = SimulationMode::Code; break;
    }
}

HairSegmentData HairSegment::CreateData() const {
    HairSegmentData data;
    data.Length = Length;
    data.State = static_cast<int32_t>(State);
    // Locked segments save the angle relative to the head, so the record does not depend on how
    // the head was turned.
    data.Angle = State == HairState::LockedFromRoot ? StyledAngle : Angle;
    return data;
}

void HairSegment::ApplyData(const HairSegmentData& in_data) {
    Length = in_data.Length;
    Angle = in_data.Angle;
    StyledAngle = in_data.Angle;
    // Checked before the cast, so that only a listed state reaches SetHairState.
    if (in_data.State < 0 || in_data.State > static_cast<int32_t>(HairState::Free)) {
        engine::Log::Warning("HairSegment::ApplyData", "unknown state {}; the segment is free", in_data.State);
        SetHairState(HairState::Free);
        return;
    }
    SetHairState(static_cast<HairState>(in_data.State));
}

} // namespace game
