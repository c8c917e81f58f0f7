// Hit tests and the edits of a strand (cut, grow, line up, locks), keeping the chain and the
// texture column in step.

#include "hair/sim/HairStrand.h"

#include "hair/sim/HairAngles.h"
#include "hair/sim/HairFactory.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

using hair::AngleDirection;
using hair::DirectionAngle;
using hair::WrapAngle;

bool HairStrand::CalculateHairInputData(glm::vec2 in_point, HairInputData& out_hit, float in_widthRadius,
                                        float in_endRadius) const {
    out_hit.m_hasStrand = true;
    const int count = GetSegmentCount();
    if (count < 2) return false;
    // The tip is tested at the end of the last segment that has a length: a zero-length one
    // (a strand saved after a cut at a whole length) would hide it.
    int lastReal = -1;
    for (int i = 0; i < count - 1; ++i) {
        if (m_segments[static_cast<std::size_t>(i)].Length > 0.0f) lastReal = i;
    }
    for (int i = 0; i <= lastReal; ++i) {
        const HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        const float length = segment.Length;
        if (length == 0.0f) continue;
        const glm::vec2 start = segment.Pos;
        const glm::vec2 end = m_segments[static_cast<std::size_t>(i + 1)].Pos;
        const glm::vec2 direction = (end - start) / length;
        const glm::vec2 relative = in_point - start;
        const float t = glm::dot(relative, direction);
        if (t >= 0.0f && t <= length) {
            const float along = segment.StrandLength + (t / length) * segment.Length;
            const glm::vec2 offset = relative - direction * t;
            const float reach = GetWidth(along) + in_widthRadius;
            if (glm::dot(offset, offset) <= reach * reach) {
                out_hit.m_segment = i;
                out_hit.m_length = along;
                out_hit.m_distance = glm::length(offset);
                return true;
            }
        } else if (t < 0.0f && i == 0) {
            if (glm::dot(relative, relative) < in_endRadius * in_endRadius) {
                out_hit.m_segment = 0;
                out_hit.m_length = 0.0f;
                out_hit.m_distance = glm::length(relative);
                return true;
            }
        }
        if (i == lastReal && !(t >= 0.0f && t <= length)) {
            const glm::vec2 fromTip = in_point - end;
            if (glm::dot(fromTip, fromTip) < in_endRadius * in_endRadius) {
                out_hit.m_segment = i;
                out_hit.m_length = Length;
                out_hit.m_distance = glm::length(fromTip);
                return true;
            }
        }
    }
    return false;
}

void HairStrand::PlaceFrom(int in_first) {
    for (int i = std::max(in_first, 1); i < GetSegmentCount(); ++i) {
        HairSegment& previous = m_segments[static_cast<std::size_t>(i - 1)];
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        segment.Pos = previous.Pos + AngleDirection(previous.Angle) * previous.Length;
        segment.PrevPos = segment.Pos;
        segment.LinearVelocity = glm::vec2(0.0f);
    }
}

bool HairStrand::Cut(float in_length, bool in_feathered) {
    const float length = std::clamp(in_length, MinCutLength, MaxLength);
    const int count = GetSegmentCount();
    if (length >= Length || count < 2) return false;
    int cutAt = GetSegmentAtLength(length);
    if (cutAt < 0) return false;
    RemoveRange(cutAt + 1, count - 2 - cutAt);
    HairSegment& cut = m_segments[static_cast<std::size_t>(cutAt)];
    const float kept = length - cut.StrandLength;
    if (cut.Length > kept) {
        cut.Length = kept;
        if (cutAt > 0) SimulationEnforceJointLimits(cutAt - 1);
    }
    // A cut at a whole length leaves nothing of the cut segment: it goes, and the tip moves
    // onto the end of the one before, so the hit test and the mesh see the real end.
    if (cut.Length <= 0.0f && cutAt > 0) {
        RemoveSegment(cutAt);
        cutAt -= 1;
    }
    // The tip sits at the new end at once; left where the old tip was, the next step would
    // yank it in.
    PlaceFrom(cutAt + 1);
    ResetVelocity();
    RenumberSegments();
    if (m_column != nullptr && MaxLength > 0.0f) m_column->Cut(Length / MaxLength, in_feathered);
    return true;
}

void HairStrand::Style(HairPatternType in_style, float in_pos) {
    if (m_column != nullptr) m_column->Style((Length - in_pos) * m_invMaxLength, in_style);
}

void HairStrand::Color(float in_length, const std::array<glm::vec4, 8>& in_color, bool in_fine) {
    if (m_column != nullptr) m_column->Colour(in_color, in_fine, (Length - in_length) * m_invMaxLength, 0.0f, true);
}

void HairStrand::Color(float in_min, float in_max, const std::array<glm::vec4, 8>& in_color, bool in_fine) {
    if (m_column != nullptr) {
        m_column->Colour(in_color, in_fine, (Length - in_max) * m_invMaxLength, (in_max - in_min) * m_invMaxLength, true);
    }
}

glm::vec4 HairStrand::GetAverageColorAtLength(float in_length) const {
    if (m_column == nullptr) return glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    return m_column->GetAverageColour((Length - in_length) * m_invMaxLength);
}

void HairStrand::Grow(float in_length) {
    const float target = std::clamp(in_length, MinCutLength, MaxLength);
    if (target <= Length) return;
    const int count = GetSegmentCount();
    if (count < 2) {
        // Nothing to grow from: a strand needs a segment and its tip (shaved roots grow a new
        // strand instead).
        engine::Log::Warning("HairStrand::Grow", "strand of {} segments cannot grow; unchanged", count);
        return;
    }
    HairSegment& tip = m_segments.back();
    tip.Length = 0.0f;
    tip.SetHairState(HairState::Free);
    int last = count - 2;
    const int firstNew = last + 1;
    const int splits = static_cast<int>(std::ceil(target - (m_segments[static_cast<std::size_t>(last)].StrandLength + 1.0f)));
    float remaining = target - Length;
    for (int k = 0; k < splits; ++k) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(last)];
        const float before = segment.Length;
        segment.Length = 1.0f;
        last = HairFactory::CreateHairSubSegment(*this, last, 1.0f, HairState::Free);
        remaining -= 1.0f - before;
    }
    HairSegment& end = m_segments[static_cast<std::size_t>(last)];
    end.Length = remaining + end.Length;
    RenumberSegments();
    // New hair and the tip start at rest along the old end's direction, not where the old tip was.
    PlaceFrom(firstNew);
    RecalculateWeights();
    if (m_column != nullptr && MaxLength > 0.0f) m_column->Grow(Length / MaxLength);
}

void HairStrand::LineUpSegments(glm::vec2 in_target, int in_count) {
    const glm::vec2 root(m_context.m_rootPosition);
    const glm::vec2 offset = in_target - root;
    const float distance = glm::length(offset);
    const glm::vec2 direction = distance > 0.0f ? offset / distance : glm::vec2(0.0f, -1.0f);
    const float angle = DirectionAngle(direction);
    const int count = GetSegmentCount();
    const int lined = std::clamp(in_count, 0, count);
    glm::vec2 walk = root;
    for (int i = 0; i < lined; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        segment.SetHairState(HairState::LockedFromRoot);
        segment.Pos = walk;
        segment.PrevPos = walk;
        walk += direction * segment.Length;
        // Every lined-up segment points along the line (its next point may not be placed yet).
        segment.Angle = angle;
        segment.AngularVelocity = 0.0f;
        StoreStyledAngle(segment);
    }
    for (int i = lined; i < count; ++i) m_segments[static_cast<std::size_t>(i)].SetHairState(HairState::Free);
}

void HairStrand::LockSegmentsInsideHardZone(float in_length) {
    const int count = GetSegmentCount();
    for (int i = 0; i < count - 1; ++i) {
        HairSegment& segment = m_segments[static_cast<std::size_t>(i)];
        const float reference = i > 0 ? m_segments[static_cast<std::size_t>(i - 1)].Angle : RootAngle;
        const float relative = WrapAngle(segment.Angle - reference);
        const bool hard = segment.HasRange && segment.Range.IsAngleInHardZone(relative);
        HairSegment& next = m_segments[static_cast<std::size_t>(i + 1)];
        if (in_length > segment.StrandLength && hard) {
            if (i == 0) SetLockedFromRoot(segment);
            SetLockedFromRoot(next);
        } else {
            if (i == 0) segment.SetHairState(HairState::Free);
            next.SetHairState(HairState::Free);
        }
    }
}

void HairStrand::LockSegments(float in_length) {
    const int count = GetSegmentCount();
    if (count == 0) return;
    SetLockedFromRoot(m_segments.front());
    for (int i = 0; i < count - 1 && m_segments[static_cast<std::size_t>(i)].StrandLength < in_length; ++i) {
        SetLockedFromRoot(m_segments[static_cast<std::size_t>(i)]);
    }
}

} // namespace game
