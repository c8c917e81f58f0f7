// Structure, layout, records and the fixed step of a strand. The mesh is in HairStrandMesh.cpp,
// the edits and hit tests in HairStrandEdit.cpp.

#include "hair/sim/HairStrand.h"

#include "hair/sim/HairAngles.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

using hair::AngleDirection;
using hair::DeltaAngle;
using hair::DirectionAngle;
using hair::WrapAngle;

// A maximum length of 0 gives an inverse of 0, which makes each width lookup read the start of the
// column instead of dividing by zero. The body uses m_tex because in_tex has been moved from.
HairStrand::HairStrand(float in_maxLength, float in_minCutLength, std::shared_ptr<HairTextureSet> in_tex, int in_index)
    : Index(in_index), MaxLength(in_maxLength), MinCutLength(std::max(in_minCutLength, 0.0f)),
      m_invMaxLength(in_maxLength != 0.0f ? 1.0f / in_maxLength : 0.0f), m_tex(std::move(in_tex)) {
    if (m_tex != nullptr) m_column = m_tex->FindStrand(in_index);
    m_meshVertices.resize(1026);
    m_meshUVs.resize(1026);
    m_meshColours.resize(1026);
    m_meshTriangles.reserve(3072);
    m_controlPoints.reserve(64);
    m_drawingPoints.reserve(205);
    m_drawingPointDistance.reserve(205);
    CalculatePreRootLength();
}

HairStrand::~HairStrand() = default;

// ---------------------------------------------------------------------------------------------
// Structure

void HairStrand::InsertSegment(const HairSegment& in_segment, int in_index) {
    const int index = std::clamp(in_index, 0, GetSegmentCount());
    // References to segments taken before this call must not be used after it, since the vector
    // may reallocate.
    m_segments.insert(m_segments.begin() + index, in_segment);
    RenumberSegments();
}

void HairStrand::RemoveSegment(int in_index) {
    if (in_index < 0 || in_index >= GetSegmentCount()) return;
    m_segments.erase(m_segments.begin() + in_index);
    RenumberSegments();
}

// Both ends are clamped separately: start -2 with count 3 removes only segment 0, and a negative
// count removes nothing.
void HairStrand::RemoveRange(int in_start, int in_count) {
    const int start = std::clamp(in_start, 0, GetSegmentCount());
    const int end = std::clamp(in_start + in_count, start, GetSegmentCount());
    m_segments.erase(m_segments.begin() + start, m_segments.begin() + end);
    RenumberSegments();
}

// Lengths 1, 1, 0.5 and 0 give StrandLength 0, 1, 2 and 2.5 and a total of 2.5. The last segment's
// own length is left out because no point follows it. Setting StructureChanged makes the next
// fixed step rebuild the joint ranges, which depend on these values.
void HairStrand::RenumberSegments() {
    Length = 0.0f;
    const int count = GetSegmentCount();
    for (int i = 0; i < count; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        segment.IndexInStrand = i;
        segment.StrandLength = Length;
        if (i < count - 1) Length += segment.Length;
    }
    StructureChanged = true;
}

// For changed lengths in an unchanged chain: indices and StructureChanged stay as they are, so
// this alone does not cause the joint ranges to be rebuilt.
void HairStrand::RecalculateLength() {
    Length = 0.0f;
    const int count = GetSegmentCount();
    for (int i = 0; i < count - 1; ++i) {
        m_segments[static_cast<std::size_t>(i)].StrandLength = Length;
        Length += m_segments[static_cast<std::size_t>(i)].Length;
    }
}

// Inverse mass rises slightly towards the tip, so of two neighbours the outer one yields a little
// more in SimulationSolve. With five segments it runs from 1/25 at the root to 1/21 at the tip;
// the divisor is at least 4 * count + 1, so it is not zero.
void HairStrand::RecalculateWeights() {
    const int count = GetSegmentCount();
    for (int i = 0; i < count; ++i) {
        m_segments[static_cast<std::size_t>(i)].InvMass = 1.0f / static_cast<float>(5 * count - i);
    }
}

// Limits the first segment against the root angle. The table is shared and read only, and null
// lifts the limit at the next fixed step.
void HairStrand::SetPegAngles(std::shared_ptr<const std::vector<float>> in_angles) {
    PegAngles = std::move(in_angles);
    StructureChanged = true;
}

// Bend limits for the segments after the first, except Stiff ones, which use the mousse table.
void HairStrand::SetFlexAngles(std::shared_ptr<const std::vector<float>> in_angles) {
    FlexAngles = std::move(in_angles);
    StructureChanged = true;
}

void HairStrand::SetMousseFlexAngles(std::shared_ptr<const std::vector<float>> in_angles) {
    MousseFlexAngles = std::move(in_angles);
    StructureChanged = true;
}

// ---------------------------------------------------------------------------------------------
// Queries and whole-strand setters

int HairStrand::GetSegmentAtLength(float in_length, int in_fromIndex) const {
    const int count = GetSegmentCount();
    const int from = std::max(in_fromIndex, 0);
    // The last point starts no link, so it cannot be an answer; this also covers an empty chain.
    if (in_length > Length || from >= count - 1) return -1;
    for (int i = from; i < count - 1; ++i) {
        const HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        // A length exactly on a joint belongs to the later link: with links of 1, 1 and 0.5,
        // length 1.0 gives index 1.
        if (in_length < segment.StrandLength + segment.Length) return i;
    }
    // Reached when in_length equals the full Length, which the strict comparison above does not
    // match; the last link takes it.
    return count - 2;
}

// The column is read by the share of the maximum length, not of the current one, so cutting a
// strand does not squeeze the width profile into what is left.
float HairStrand::GetWidth(float in_length) const {
    const float factor = m_column != nullptr ? m_column->GetWidth(in_length * m_invMaxLength) : 1.0f;
    return m_context.m_widthMultiplier * factor;
}

void HairStrand::SetHairState(HairState in_state) {
    for (HairSegment& segment : m_segments) {
        segment.SetHairState(in_state);
        // Needs the state set first, because StoreStyledAngle picks a relative or plain angle by
        // it.
        if (in_state == HairState::LockedFromRoot) StoreStyledAngle(segment);
    }
}

void HairStrand::SetLinearDamping(float in_damping) {
    for (HairSegment& segment : m_segments) segment.LinearDamping = in_damping;
}

void HairStrand::SetAngularConstraintDamping(float in_damping) {
    for (HairSegment& segment : m_segments) segment.AngularConstraintDamping = in_damping;
}

void HairStrand::ResetVelocity() {
    for (HairSegment& segment : m_segments) {
        // PrevPos has to be reset too: Simulate derives the next velocity from the distance
        // between the two positions.
        segment.PrevPos = segment.Pos;
        segment.LinearVelocity = glm::vec2(0.0f);
    }
}

void HairStrand::RecordStyledAngle() {
    for (HairSegment& segment : m_segments) StoreStyledAngle(segment);
}

// Locked-from-root targets follow the head, so they are kept relative to its angle (the root
// tracking lays them out at StyledAngle + head angle); every other state keeps the angle itself.
void HairStrand::StoreStyledAngle(HairSegment& io_segment) const {
    // A locked segment at 10 degrees under a head at 30 stores 340, and adding the head angle back
    // and wrapping gives 10 again.
    const float headAngle = m_context.m_hasHead ? m_context.m_headAngle : 0.0f;
    io_segment.StyledAngle =
        io_segment.State == HairState::LockedFromRoot ? WrapAngle(io_segment.Angle - headAngle) : io_segment.Angle;
}

void HairStrand::SetLockedFromRoot(HairSegment& io_segment) const {
    // Read before the state changes. A segment that is already locked keeps its target; recording
    // again would replace it with whatever angle the segment has while still swinging towards it.
    const bool wasLocked = io_segment.State == HairState::LockedFromRoot;
    io_segment.SetHairState(HairState::LockedFromRoot);
    if (!wasLocked) {
        StoreStyledAngle(io_segment);
        io_segment.AngularVelocity = 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void HairStrand::SetSegmentPositionFromAngle(int in_index) {
    // Builds on the previous segment's position and angle, so a whole strand must be laid out in
    // ascending order. Setting PrevPos to the same point keeps the jump from turning into
    // velocity.
    HairSegment& segment = m_segments[static_cast<std::size_t>(in_index)];
    glm::vec2 point(m_context.m_rootPosition);
    if (in_index > 0) {
        const HairSegment& previous = m_segments[static_cast<std::size_t>(in_index - 1)];
        point = previous.Pos + AngleDirection(previous.Angle) * previous.Length;
    }
    segment.Pos = point;
    segment.PrevPos = point;
    StoreStyledAngle(segment);
}

void HairStrand::InitializeStrandPosition(float in_angle) {
    for (HairSegment& segment : m_segments) segment.Angle = in_angle;
    for (int i = 0; i < GetSegmentCount(); ++i) SetSegmentPositionFromAngle(i);
}

// Segments loaded from a record hold the head-relative angle in Angle as well, so locked ones are
// turned into world angles before any point is placed. Laying them out then stores the same
// relative target again.
void HairStrand::InitializeStrandPositionFromAngles() {
    const float headAngle = m_context.m_hasHead ? m_context.m_headAngle : 0.0f;
    for (HairSegment& segment : m_segments) {
        if (segment.State == HairState::LockedFromRoot) segment.Angle = WrapAngle(segment.StyledAngle + headAngle);
    }
    for (int i = 0; i < GetSegmentCount(); ++i) SetSegmentPositionFromAngle(i);
}

// ---------------------------------------------------------------------------------------------
// Fixed step

void HairStrand::RecalculateFreedomRanges() {
    const int count = GetSegmentCount();
    if (count == 0) return;
    HairSegment& first = m_segments.front();
    // The peg table applies to the first segment only, and a Stiff one goes without it.
    first.HasRange = first.State != HairState::Stiff && PegAngles != nullptr;
    if (first.HasRange) first.Range.SetToggles(*PegAngles);
    for (int i = 1; i < count; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        const std::vector<float>* table =
            segment.State == HairState::Stiff ? MousseFlexAngles.get() : FlexAngles.get();
        segment.HasRange = false;
        if (table == nullptr || table->empty()) continue;
        // The table has one entry per unit of length along the strand, is interpolated between
        // entries and holds its last value beyond the end. For entries 20, 30, 40 and s = 1.5, f
        // is 35.
        const float s = segment.StrandLength;
        const int last = static_cast<int>(table->size()) - 1;
        const int lo = std::min(static_cast<int>(std::floor(s)), last);
        const int hi = std::min(static_cast<int>(std::ceil(s)), last);
        const float f = (*table)[static_cast<std::size_t>(lo)] +
                        ((*table)[static_cast<std::size_t>(hi)] - (*table)[static_cast<std::size_t>(lo)]) * (s - std::floor(s));
        // The entries are degrees per unit of length, so short segments bend less each: f = 35 on
        // a segment of 0.5 allows 17.5 degrees either way.
        const float half = f * segment.Length;
        // From 180 on, the whole circle is allowed, and the toggles half and 360 - half would no
        // longer be ascending.
        if (half < 180.0f) {
            segment.HasRange = true;
            segment.Range.SetSymmetric(half);
        }
    }
}

// Ranges are rebuilt before the simulation reads them, and the flag is cleared only afterwards, so
// edits between steps cost one rebuild however many there were.
void HairStrand::FixedStep(float in_dt) {
    if (StructureChanged) RecalculateFreedomRanges();
    Simulate(in_dt);
    StructureChanged = false;
}

// Moves the points by velocity, pulls them back towards their segment lengths, applies the joint
// limits, and finally takes the velocity from the distance really covered. Kinematic segments are
// skipped throughout; their points come from UpdateRootTracking or stay put.
void HairStrand::Simulate(float in_dt) {
    if (!(in_dt > 0.0f)) return;  // also refuses NaN
    const int count = GetSegmentCount();
    // Cleared each step and set again by SimulationEnforceJointLimits if the first segment is
    // still held by its limit.
    RestingOnPeg = false;
    // Comes first so that the free hair is solved against this step's root and locked points.
    UpdateRootTracking();
    const glm::vec2 gravity = m_context.m_gravity;
    for (int i = 1; i < count; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        if (!segment.IsCode()) continue;
        segment.LinearVelocity += gravity * segment.GravityScale * in_dt;
        // Damping 8 with a step of 0.02 keeps 0.84 of the velocity. The floor of 0 stops a long
        // step, here one over 0.125, from reversing it.
        segment.LinearVelocity *= std::max(1.0f - segment.LinearDamping * in_dt, 0.0f);
        segment.Pos += in_dt * segment.LinearVelocity;
    }
    // Correcting one link disturbs its neighbour, so the passes are repeated to spread the error
    // along the chain.
    for (int pass = 0; pass < static_cast<int>(k_simulationSolveIterations); ++pass) {
        for (int i = 1; i < count; ++i) {
            if (m_segments[static_cast<std::size_t>(i)].IsCode()) SimulationSolve(i);
        }
    }
    // Runs from root to tip because each joint is measured against the previous segment's angle
    // and starts from its placed end, which must both be final.
    for (int i = 0; i < count - 1; ++i) {
        if (!m_segments[static_cast<std::size_t>(i + 1)].IsCode()) continue;
        if (DisableAngularConstraints) {
            SimulationEnforceJointLimitsDistanceOnly(i);
        } else {
            SimulationEnforceJointLimits(i);
        }
    }
    if (DisableVelocity) return;
    for (int i = 1; i < count; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        if (!segment.IsCode()) continue;
        // Takes in the corrections of the solver and the limits, so a point that was held back
        // does not keep its falling speed. The division relies on the check of in_dt at the top.
        segment.LinearVelocity = (segment.Pos - segment.PrevPos) / in_dt;
        segment.PrevPos = segment.Pos;
    }
}

void HairStrand::UpdateRootTracking() {
    const int count = GetSegmentCount();
    if (count == 0) return;
    HairSegment& first = m_segments.front();
    const glm::vec2 rootPosition(m_context.m_rootPosition);
    // Measured before the first point is overwritten, as the old position is lost afterwards.
    const glm::vec2 moved = rootPosition - first.Pos;
    first.Pos = rootPosition;
    first.PrevPos = rootPosition;
    const float damping = GetMotionDamping();
    if ((moved.x != 0.0f || moved.y != 0.0f) && damping > 0.0f) {
        for (int i = 1; i < count; ++i) {
            HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
            // Carries the hair along with a share of the root's movement: a move of 2 with damping
            // 0.5 shifts each point by 1. PrevPos shifts equally, so this share adds no velocity.
            segment.Pos += moved * damping;
            segment.PrevPos += moved * damping;
        }
    }
    const bool hasHead = m_context.m_hasHead;
    if (hasHead) HeadTangentAngle = DirectionAngle(m_context.m_innerClipperCentre - rootPosition);
    RootAngle = hasHead ? m_context.m_headAngle : 0.0f;
    // Without a head all three factors are 1 and the root angle is 0.
    float stiffness = hasHead ? m_context.m_lockedStiffnessAtRoot : 1.0f;
    const float attenuation = hasHead ? m_context.m_lockedStiffnessAttenuation : 1.0f;
    const float velocityDamping = hasHead ? m_context.m_lockedVelocityDamping : 1.0f;
    for (int i = 0; i < count - 1; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        // Only the unbroken run of locked segments starting at the root is driven; the first other
        // state ends it.
        if (segment.State != HairState::LockedFromRoot) break;
        const float target = WrapAngle(segment.StyledAngle + RootAngle);
        // A damped spring towards the target, taking the shorter way round. From rest at 350 with
        // target 10, the difference is 20; stiffness 0.5 and velocity damping 0.5 give a turn of
        // 5, so the segment moves to 355.
        segment.AngularVelocity += stiffness * DeltaAngle(segment.Angle, target);
        segment.AngularVelocity *= velocityDamping;
        segment.Angle = WrapAngle(segment.Angle + segment.AngularVelocity);
        HairSegment& next = m_segments[static_cast<std::size_t>(i + 1)];
        // Also places the point after the last locked segment, which is where free hair begins.
        next.Pos = segment.Pos + AngleDirection(segment.Angle) * segment.Length;
        next.PrevPos = next.Pos;
        // With an attenuation below 1 the pull weakens away from the root: 0.8 and 0.5 give 0.8,
        // 0.4, 0.2, so outer locked segments follow the head more slowly.
        stiffness *= attenuation;
    }
}

// Restores the distance between a point and the one before it, and needs an index of at least 1.
// Points 2 apart on a link of length 1 give a factor of -0.5, which closes the gap by 1.
void HairStrand::SimulationSolve(int in_index) {
    HairSegment& segment = m_segments[static_cast<std::size_t>(in_index)];
    HairSegment& previous = m_segments[static_cast<std::size_t>(in_index - 1)];
    const glm::vec2 delta = segment.Pos - previous.Pos;
    const float distance = glm::length(delta);
    // Coinciding points give no direction to push in, and the division below would fail.
    if (distance == 0.0f) return;
    const glm::vec2 correction = delta * (previous.Length / distance - 1.0f);
    // The root point and points of kinematic segments must not be moved, so the segment then takes
    // the whole correction. Otherwise the two share it by inverse mass.
    if (in_index >= 2 && previous.IsCode()) {
        const float total = segment.InvMass + previous.InvMass;
        previous.Pos -= correction * (previous.InvMass / total);
        segment.Pos += correction * (segment.InvMass / total);
    } else {
        segment.Pos += correction;
    }
}

// Settles the angle of one segment and places the next point exactly at its end. Returns whether
// the joint limit had to turn it.
bool HairStrand::SimulationEnforceJointLimits(int in_index) {
    const int count = GetSegmentCount();
    if (in_index + 1 >= count) return false;
    HairSegment& segment = m_segments[static_cast<std::size_t>(in_index)];
    HairSegment& next = m_segments[static_cast<std::size_t>(in_index + 1)];
    // A kinematic segment holds its own angle (a locked run follows its target, not the free
    // hair hanging from it); the free hair starts at its end.
    const bool locked = segment.State == HairState::LockedFromRoot || segment.State == HairState::Locked;
    // The direction towards the next point serves the placement unless the angle changes, so
    // only a locked or corrected segment needs the trigonometry.
    const glm::vec2 delta = next.Pos - segment.Pos;
    const float distance = glm::length(delta);
    // When both points coincide, the segment's last angle supplies the direction.
    glm::vec2 direction = distance > 0.0f ? delta / distance : AngleDirection(segment.Angle);
    if (locked) {
        direction = AngleDirection(segment.Angle);
    } else if (distance > 0.0f) {
        segment.Angle = DirectionAngle(delta);
    }
    bool corrected = false;
    glm::vec2 correction(0.0f);
    if (segment.HasRange && !locked) {
        // Limits are relative to the previous segment, or to the root angle for the first, so the
        // allowed zone turns with the hair it hangs from.
        const float reference = in_index > 0 ? m_segments[static_cast<std::size_t>(in_index - 1)].Angle : RootAngle;
        float relative = WrapAngle(segment.Angle - reference);
        corrected = segment.Range.CorrectAngle(relative);
        if (corrected) {
            // Wrapping also brings back a sum of 360 or more, which a correction to the upper
            // border can produce.
            segment.Angle = WrapAngle(reference + relative);
            const glm::vec2 turned = AngleDirection(segment.Angle);
            correction = (turned - direction) * segment.Length;
            direction = turned;
        }
    }
    // Placed along the angle whether corrected or not, with a range or without: segments keep
    // their lengths.
    const glm::vec2 placed = segment.Pos + direction * segment.Length;
    if (corrected) {
        // AngularConstraintDamping of the correction (the turn back out of the hard zone) is
        // taken out of the next segment's velocity, so a limit holds hair without throwing it.
        next.PrevPos += correction * std::clamp(segment.AngularConstraintDamping, 0.0f, 1.0f);
        // Only the first segment uses the peg table, so only its correction counts as resting on
        // the peg.
        if (in_index == 0) RestingOnPeg = true;
    }
    next.Pos = placed;
    return corrected;
}

// Variant for DisableAngularConstraints: the angle simply follows the points and no range is read.
// Coinciding points give angle 0, so the next point is placed straight below.
void HairStrand::SimulationEnforceJointLimitsDistanceOnly(int in_index) {
    if (in_index + 1 >= GetSegmentCount()) return;
    HairSegment& segment = m_segments[static_cast<std::size_t>(in_index)];
    HairSegment& next = m_segments[static_cast<std::size_t>(in_index + 1)];
    const bool locked = segment.State == HairState::LockedFromRoot || segment.State == HairState::Locked;
    if (!locked) segment.Angle = WrapAngle(DirectionAngle(next.Pos - segment.Pos));
    next.Pos = segment.Pos + AngleDirection(segment.Angle) * segment.Length;
}

// ---------------------------------------------------------------------------------------------
// Listeners, records, destruction

void HairStrand::FrameUpdate() {
    // A strand without a root, such as one that was destroyed, neither builds a mesh nor calls its
    // listeners. Otherwise listeners run after UpdateMesh, in the order they were added.
    if (!m_context.m_hasRoot) return;
    UpdateMesh();
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i].m_call(*this);
}

int HairStrand::AddUpdateListener(std::function<void(HairStrand&)> in_listener) {
    // Ids come from a counter and are not reused on removal, so an old id does not hit a later
    // listener.
    const int id = m_nextListenerId++;
    m_listeners.push_back({id, std::move(in_listener)});
    return id;
}

void HairStrand::RemoveUpdateListener(int in_id) {
    std::erase_if(m_listeners, [in_id](const Listener& in_listener) { return in_listener.m_id == in_id; });
}

// Positions, velocities and the mousse table are not recorded; a restored strand has to be laid
// out from its angles. Tables that are null stay unset in the record, so ApplyData can tell them
// from empty ones.
HairStrandData HairStrand::CreateData() const {
    HairStrandData data;
    data.Segments.reserve(m_segments.size());
    for (const HairSegment& segment : m_segments) data.Segments.push_back(segment.CreateData());
    if (m_column != nullptr) data.StrandTex = m_column->CreateData();
    if (PegAngles != nullptr) data.PegAngles = *PegAngles;
    if (FlexAngles != nullptr) data.FlexAngles = *FlexAngles;
    data.RestingOnPeg = RestingOnPeg;
    return data;
}

// Restores strand-level data only; the segments are inserted by the caller. The strand gets its
// own copies of the angle tables, so it does not depend on the record's lifetime.
void HairStrand::ApplyData(const HairStrandData& in_data) {
    Layer = 0;
    if (m_column != nullptr) m_column->ApplyData(in_data.StrandTex);
    PegAngles = in_data.PegAngles ? std::make_shared<const std::vector<float>>(*in_data.PegAngles) : nullptr;
    FlexAngles = in_data.FlexAngles ? std::make_shared<const std::vector<float>>(*in_data.FlexAngles) : nullptr;
    RestingOnPeg = in_data.RestingOnPeg;
    StructureChanged = true;
}

// Dropping the root flag first turns FrameUpdate into a no-op, and with no segments a fixed step
// finds nothing to move. The column pointer is cleared before the texture set it was looked up in
// is released.
void HairStrand::DestroyStrand() {
    m_context.m_hasRoot = false;
    m_context.m_hasHead = false;
    m_segments.clear();
    m_controlPoints.clear();
    m_drawingPoints.clear();
    m_drawingPointDistance.clear();
    m_column = nullptr;
    m_tex.reset();
    m_mesh.reset();
    m_listeners.clear();
}

} // namespace game
