/*
 * Holds strands under the finger from frame to frame and reshapes them, in two ways. Brusher keeps
 * each strand cut in two at the finger and shifts length between the halves, while MousseTool
 * moves the points of the strand itself. Both look their strands up again by root and generation
 * on each update, settle what is already held in a backward loop that may erase, and undo the
 * pick's settings when a strand is let go. Picking moves a strand into the head's active sorting,
 * and EndInput signals the merge back, so a stroke must be closed with EndInput.
 */
#include "hair/tools/BrushTools.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/sim/HairFactory.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using HairState = HairSegment::HairState;

void MoveToActiveSorting(HairRoot& io_root) {
    if (HairHead* head = io_root.GetHead()) head->MoveStrandToActiveSorting(io_root);
}

void MergeSceneSorting() {
    engine::World* world = engine::World::Current();
    if (HairHead* head = world != nullptr ? world->FindComponent<HairHead>() : nullptr) head->SignalMergeActiveSorting();
}

float DistanceFromRoot(const HairStrand& in_strand, glm::vec2 in_point) {
    return glm::length(in_point - in_strand.GetSegment(0).Pos);
}

} // namespace

// --- Brusher

HairStrand* Brusher::Data::GetStrand() const {
    HairStrand* strand = FindHeldStrand(m_root, m_generation);
    // The split and its sub-segment must still be there (nothing else edits a held strand).
    return strand != nullptr && SubSegment() < strand->GetSegmentCount() ? strand : nullptr;
}

// The generation is compared too, so a root whose strand was replaced counts as free and its new
// strand can be picked while the stale entry still waits to be dropped.
bool Brusher::Holds(const HairRoot& in_root) const {
    return std::any_of(m_data.begin(), m_data.end(), [&in_root](const Data& in_data) {
        return in_data.m_root.Get() == &in_root && in_data.m_generation == in_root.GetStrandGeneration();
    });
}

// Picks first, then updates every held strand, so a new strand is lined up in the frame it is
// touched. The second loop ignores the hits: a strand stays held after it drops out of them, until
// the finger passes its end.
void Brusher::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    for (const HairToolHit& hit : in_hits) {
        HairStrand* strand = hit.m_root->GetStrand();
        // New entries go into m_data at once, so this also stops a root listed twice in the hits
        // from being split twice.
        if (strand == nullptr || Holds(*hit.m_root)) continue;
        // The larger of the distance along the strand and the straight one from the root, so a
        // strand hanging in a curve is grabbed at the finger's distance.
        const float at = std::max(hit.m_data.m_length, DistanceFromRoot(*strand, in_point));
        if (at >= strand->GetLength()) continue;
        const int segment = strand->GetSegmentAtLength(at, 0);
        if (segment < 0) continue;
        const HairSegment& s = strand->GetSegment(segment);
        // The split point as a share of the segment: at 5 on a segment that starts at 4 and is 2
        // long, t is 0.5. A segment of no length takes 1 instead of dividing by zero.
        const float t = s.Length > 0.0f ? (at - s.StrandLength) / s.Length : 1.0f;
        // The split must come before the pick: GetStrand() answers null while the index after the
        // segment is out of range, and OnStrandPickedByTool uses its result unchecked.
        HairFactory::CreateHairSubSegment(*strand, segment, t, s.State);
        Data data{engine::Ref<HairRoot>(hit.m_root), hit.m_root->GetStrandGeneration(), segment};
        OnStrandPickedByTool(data);
        m_data.push_back(data);
    }
    // Backwards, so an erase shifts only entries that were already handled.
    for (int i = static_cast<int>(m_data.size()) - 1; i >= 0; --i) {
        Data& data = m_data[static_cast<std::size_t>(i)];
        if (data.GetStrand() == nullptr) {
            m_data.erase(m_data.begin() + i);  // the strand went: nothing left to heal
            continue;
        }
        if (!OnStrandUpdatedByTool(in_point, data)) continue;
        // Release comes before the erase, because data refers to the element being erased.
        OnStrandReleasedByTool(data);
        m_data.erase(m_data.begin() + i);
    }
}

void Brusher::EndInput() {
    for (const Data& data : m_data) OnStrandReleasedByTool(data);
    m_data.clear();
    MergeSceneSorting();
}

// Needs a strand that is still there. The damping of 1 lasts for the hold; release sets it back to
// 0.
void Brusher::OnStrandPickedByTool(const Data& in_data) {
    in_data.GetStrand()->SetAngularConstraintDamping(1.0f);
    MoveToActiveSorting(*in_data.m_root.Get());
}

bool Brusher::OnStrandUpdatedByTool(glm::vec2 in_point, Data& io_data) {
    HairStrand& strand = *io_data.GetStrand();
    strand.LineUpSegments(in_point, io_data.SubSegment() + 1);
    // Taken before either half changes. Both ways on from here share out or restore exactly this
    // sum, which keeps the strand's length.
    const float whole = strand.GetSegment(io_data.m_segment).Length + strand.GetSegment(io_data.SubSegment()).Length;
    const float reach = DistanceFromRoot(strand, in_point);
    // Past the strand's end the strand is let go. (The segment search never answers the tip, so
    // the end is tested by length.)
    const int g = strand.GetSegmentAtLength(reach, 0);
    if (g < 0 || reach >= strand.GetLength()) return true;
    if (g != io_data.m_segment && g != io_data.SubSegment()) {
        // The finger slid into another segment: heal the split and split that one.
        strand.GetSegment(io_data.m_segment).Length = whole;
        strand.RemoveSegment(io_data.SubSegment());
        // Removing the sub-segment moves later indices down by one. With the split at 3 and 4, a
        // finger in segment 7 now wants 6, while one in segment 2 still wants 2.
        const int target = g > io_data.SubSegment() ? g - 1 : g;
        const HairSegment& next = strand.GetSegment(target);
        const float t = next.Length > 0.0f ? (reach - next.StrandLength) / next.Length : 1.0f;
        HairFactory::CreateHairSubSegment(strand, target, t, next.State);
        io_data.m_segment = target;
        return false;
    }
    HairSegment& s = strand.GetSegment(io_data.m_segment);
    // The finger's place within both halves together. If they start at 4 and measure 3 in all, a
    // reach of 5 gives t = 1/3: the first half becomes 1 long, the second 2, starting at 5. The
    // clamp keeps both lengths from going negative.
    const float t = whole > 0.0f ? std::clamp((reach - s.StrandLength) / whole, 0.0f, 1.0f) : 0.0f;
    s.Length = whole * t;
    HairSegment& sub = strand.GetSegment(io_data.SubSegment());
    sub.Length = whole * (1.0f - t);
    sub.StrandLength = s.Length + s.StrandLength;
    // The lengths were written straight into the segments, so the strand has to be told.
    strand.SetStructureChanged();
    return false;
}

// Heals the split and restores the damping. A strand that is gone is skipped, so EndInput can call
// this for every entry without checking.
void Brusher::OnStrandReleasedByTool(const Data& in_data) {
    HairStrand* strand = in_data.GetStrand();
    if (strand == nullptr) return;
    HairSegment& s = strand->GetSegment(in_data.m_segment);
    // The second half's length is added before that half is removed, or it would be lost: 1.5 and
    // 0.5 become one segment of 2.
    s.Length += strand->GetSegment(in_data.SubSegment()).Length;
    strand->RemoveSegment(in_data.SubSegment());
    strand->SetAngularConstraintDamping(0.0f);
    strand->LockSegmentsInsideHardZone(1.0f);
}

// --- Brush

void BrushTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    // Runs first, so HasStrands() below already counts this frame's picks and releases.
    m_brusher.UpdateInput(in_point, in_hits);
    if (m_brusher.HasStrands()) {
        if (!m_isAudioPlaying) {
            PlayAudio();
            m_isAudioPlaying = true;
        }
        // Scores the finger's travel since the last frame: from (1, 2) to (4, 6) adds 5. A zero
        // vector means there is no previous point, so the first frame of a stroke adds nothing.
        if (m_rewardSource != glm::vec3(0.0f)) AddScore(glm::length(in_point - glm::vec2(m_rewardSource)));
    } else if (m_isAudioPlaying) {
        EndAudio();
        m_isAudioPlaying = false;
    }
    // Stored even when no strand is held, so a finger coming back to the hair scores one frame's
    // step and not the whole gap.
    m_rewardSource = glm::vec3(in_point, 0.0f);
}

void BrushTool::EndInput() {
    m_rewardSource = glm::vec3(0.0f);
    m_brusher.EndInput();
    EndAudio();
    m_isAudioPlaying = false;
}

// --- Mousse

MousseTool::MousseTool()
    : m_mousseFlexAngles(std::make_shared<const std::vector<float>>(std::vector<float>{180, 120, 60, 45, 30, 20})) {
    m_strands.reserve(32);
}

// The flag makes the first update use a zero delta, because m_previousPosition still holds the
// last stroke's end.
void MousseTool::BeginInput() {
    m_firstUpdate = true;
    PlayAudio();
    HairTool::BeginInput();
}

// Held strands are moved or released first and new ones picked afterwards, so no strand is dragged
// twice in a frame. Unlike in Brusher, a strand missing from this frame's hits is released at
// once.
void MousseTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    m_rewardSource = glm::vec3(in_point, 0.0f);
    const glm::vec2 delta = m_firstUpdate ? glm::vec2(0.0f) : in_point - m_previousPosition;
    // Counts only strands held since an earlier frame, as this runs before the picks.
    if (!m_strands.empty()) AddScore(glm::length(delta));
    for (int i = static_cast<int>(m_strands.size()) - 1; i >= 0; --i) {
        const Held& held = m_strands[static_cast<std::size_t>(i)];
        HairStrand* strand = FindHeldStrand(held.m_root, held.m_generation);
        const auto hit = std::find_if(in_hits.begin(), in_hits.end(),
                                      [&held](const HairToolHit& in_hit) { return in_hit.m_root == held.m_root.Get(); });
        if (strand != nullptr && hit != in_hits.end()) {
            OnStrandUpdatedByTool(delta, *strand, hit->m_data);
            continue;
        }
        if (strand != nullptr) OnStrandReleasedByTool(*strand);
        m_strands.erase(m_strands.begin() + i);
    }
    for (const HairToolHit& hit : in_hits) {
        HairStrand* strand = hit.m_root->GetStrand();
        if (strand == nullptr) continue;
        // Comparing the root alone is enough here: the loop above has already erased entries whose
        // strand is gone.
        const bool held = std::any_of(m_strands.begin(), m_strands.end(),
                                      [&hit](const Held& in_held) { return in_held.m_root.Get() == hit.m_root; });
        if (held) continue;
        OnStrandPickedByTool(*hit.m_root);
        OnStrandUpdatedByTool(delta, *strand, hit.m_data);
        m_strands.push_back({engine::Ref<HairRoot>(hit.m_root), hit.m_root->GetStrandGeneration()});
    }
    // Goes by the number of hits, not of held strands, so a touched root without a strand keeps
    // the effect playing too.
    HandleParticleEffect(glm::vec3(in_point, 0.0f), static_cast<int>(in_hits.size()));
    m_previousPosition = in_point;
    m_firstUpdate = false;
}

// Needs a root that has a strand. The stiff state lasts for the hold, and release replaces it with
// LockedFromRoot.
void MousseTool::OnStrandPickedByTool(HairRoot& io_root) {
    HairStrand& strand = *io_root.GetStrand();
    strand.SetAngularConstraintDamping(1.0f);
    strand.SetHairState(HairSegment::HairState::Stiff);
    strand.SetStructureChanged();
    strand.SetMousseFlexAngles(m_mousseFlexAngles);
    MoveToActiveSorting(io_root);
}

// Drags the points near the finger with it and fades the pull with distance along the strand. The
// fade distance runs from 14 at the root to 8 at the tip: a hit at 10 on a strand of 20 gives 11.
void MousseTool::OnStrandUpdatedByTool(glm::vec2 in_delta, HairStrand& io_strand, const HairInputData& in_hit) {
    const float length = io_strand.GetLength();
    const float f = length > 0.0f ? in_hit.m_length / length : 0.0f;
    const float reach = k_effectSizeRoot + (k_effectSizeTip - k_effectSizeRoot) * f;
    const float strength = k_effectMultiplierRoot + (k_effectMultiplierTip - k_effectMultiplierRoot) * f;
    // Starts by moving segment 1, so segment 0 stays put as the anchor and a strand of one segment
    // doesn't change.
    for (int i = 0; i + 1 < io_strand.GetSegmentCount(); ++i) {
        const HairSegment& from = io_strand.GetSegment(i);
        HairSegment& next = io_strand.GetSegment(i + 1);
        // Zero at the finger and 1 from the fade distance outwards. With a hit at 10 and a reach
        // of 11, a point at 15.5 gets 0.5 and follows half of the delta.
        const float along = std::clamp(std::abs(in_hit.m_length - next.StrandLength) / reach, 0.0f, 1.0f);
        const float w = std::clamp(strength * along, 0.0f, 1.0f);
        glm::vec2 offset = next.Pos + in_delta * (1.0f - w) - from.Pos;
        const float distance = glm::length(offset);
        // Each point stays within its segment's length of the one before (already moved).
        if (distance > from.Length && distance > 0.0f) offset *= from.Length / distance;
        next.Pos = from.Pos + offset;
    }
}

void MousseTool::OnStrandReleasedByTool(HairStrand& io_strand) {
    io_strand.ResetVelocity();
    io_strand.SetAngularConstraintDamping(0.0f);
    io_strand.SetHairState(HairSegment::HairState::LockedFromRoot);
    io_strand.RecordStyledAngle();
    io_strand.SetStructureChanged();
}

// Entries whose strand has gone are passed over, but the list is emptied all the same.
void MousseTool::ReleaseAll() {
    for (const Held& held : m_strands) {
        if (HairStrand* strand = FindHeldStrand(held.m_root, held.m_generation)) OnStrandReleasedByTool(*strand);
    }
    m_strands.clear();
}

void MousseTool::EndInput() {
    ReleaseAll();
    MergeSceneSorting();
    HandleParticleEffect(glm::vec3(0.0f), 0);
    EndAudio();
}

// A count of zero stops the effect and the position is then ignored, which is how EndInput calls
// it.
void MousseTool::HandleParticleEffect(const glm::vec3& in_position, int in_touchCount) {
    SalonParticleService* particles = ParticleService();
    if (particles == nullptr) return;
    if (in_touchCount > 0) {
        particles->PlayAt(SalonParticleService::ParticleType::MOUSSE, in_position);
    } else {
        particles->Stop(SalonParticleService::ParticleType::MOUSSE);
    }
}

} // namespace game
