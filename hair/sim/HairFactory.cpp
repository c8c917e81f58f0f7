/*
 * Builds strands by appending segments from root to tip and then running one finishing step over
 * the whole chain. A fresh strand is cut into equal pieces with a remainder and a zero-length tip,
 * while a saved one takes its segments and then its strand-level data from the record. Splitting
 * works on a live strand instead: it shortens one segment, derives a second from it and its
 * neighbour, and inserts that behind it. All insertions go through the strand, which keeps indices
 * and lengths in step.
 */
#include "hair/sim/HairFactory.h"

#include "hair/sim/HairAngles.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Runs after the last insertion: damping is written only to segments already in the chain, and the
// weights depend on the final segment count.
void FinishStrand(HairStrand& io_strand, int in_layer) {
    io_strand.Layer = in_layer;
    io_strand.SetLinearDamping(HairSegment::k_normalLinearDamping);
    io_strand.RecalculateWeights();
}
} // namespace

std::unique_ptr<HairStrand> HairFactory::CreateHairStrand(int in_layer, float in_length, float in_maxLength,
                                                          float in_minCutLength, float in_resMod,
                                                          std::shared_ptr<HairTextureSet> in_tex, int in_index) {
    auto strand = std::make_unique<HairStrand>(in_maxLength, in_minCutLength, std::move(in_tex), in_index);
    float resMod = in_resMod;
    // Written as a negated comparison so that NaN is replaced as well.
    if (!(resMod > 0.0f)) {
        // A missing field reads as 0, and a strand of 0-long segments would never end.
        engine::Log::Warning("HairFactory::CreateHairStrand", "segment length {} is not positive; 1.0 is used", resMod);
        resMod = k_standardSegmentLength;
    }
    if (in_length > 0.0f) {
        // With a length of 3.5 and pieces of 1.0 this gives three segments of 1.0, one of 0.5 and
        // the tip, five in all.
        const int whole = static_cast<int>(std::floor(in_length / resMod));
        for (int i = 0; i < whole; ++i) strand->InsertSegment(CreateHairSegment(resMod), strand->GetSegmentCount());
        const float remainder = in_length - static_cast<float>(whole) * resMod;
        if (remainder > 0.0f) strand->InsertSegment(CreateHairSegment(remainder), strand->GetSegmentCount());
        // The strand's Length leaves out its last segment, so without this tip the final piece of
        // hair would not be counted.
        strand->InsertSegment(CreateHairSegment(0.0f), strand->GetSegmentCount());
    }
    FinishStrand(*strand, in_layer);
    strand->SetHairState(HairSegment::HairState::Free);
    return strand;
}

std::unique_ptr<HairStrand> HairFactory::CreateHairStrand(int in_layer, float in_maxLength, float in_minCutLength,
                                                          std::shared_ptr<HairTextureSet> in_tex, int in_index,
                                                          const HairStrandData& in_data) {
    auto strand = std::make_unique<HairStrand>(in_maxLength, in_minCutLength, std::move(in_tex), in_index);
    for (const HairSegmentData& segment : in_data.Segments) {
        strand->InsertSegment(CreateHairSegment(segment), strand->GetSegmentCount());
    }
    strand->ApplyData(in_data);
    // Must follow ApplyData, which sets Layer to 0.
    FinishStrand(*strand, in_layer);
    return strand;
}

HairSegment HairFactory::CreateHairSegment(float in_segLength) { return HairSegment(in_segLength); }

HairSegment HairFactory::CreateHairSegment(const HairSegmentData& in_data) {
    HairSegment segment;
    segment.ApplyData(in_data);
    return segment;
}

int HairFactory::CreateHairSubSegment(HairStrand& io_strand, int in_index, float in_t, HairSegment::HairState in_state,
                                      const HairSegment* in_reuse) {
    HairSegment& source = io_strand.GetSegment(in_index);
    const bool last = in_index + 1 >= io_strand.GetSegmentCount();
    // The last segment has no neighbour, so it stands in for itself and the blends below leave its
    // values unchanged.
    const HairSegment& next = last ? source : io_strand.GetSegment(in_index + 1);
    HairSegment split = in_reuse != nullptr ? *in_reuse : HairSegment();
    split.Wet = source.Wet;
    split.Length = source.Length;
    split.Angle = source.Angle;
    split.StyledAngle = source.StyledAngle;
    split.GravityScale = source.GravityScale;
    split.LinearDamping = source.LinearDamping;
    split.AngularConstraintDamping = source.AngularConstraintDamping;
    split.HasRange = false;
    const float blend = std::clamp(in_t, 0.0f, 1.0f);
    split.InvMass = source.InvMass + (next.InvMass - source.InvMass) * blend;
    split.LinearVelocity = source.LinearVelocity + (next.LinearVelocity - source.LinearVelocity) * blend;
    // Comes after the copies because the state sets its own gravity scale and simulation mode.
    split.SetHairState(in_state);
    const float length = source.Length;
    // A segment of length 2 split at 0.25 keeps 0.5 and hands 1.5 to the new one, which starts
    // where the shortened source now ends.
    source.Length = length * in_t;
    split.Length = (1.0f - in_t) * length;
    split.Pos = source.Pos + hair::AngleDirection(source.Angle) * source.Length;
    split.PrevPos = split.Pos;
    // Comes last: inserting can move the chain's storage, after which source and next no longer
    // refer to valid segments.
    io_strand.InsertSegment(split, in_index + 1);
    return in_index + 1;
}

} // namespace game
