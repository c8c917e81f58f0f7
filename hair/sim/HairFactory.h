#pragma once
// Builds strands and segments: a fresh strand of a length, a strand from its saved record, and
// a sub-segment split off an existing one (growing, brushing). Stateless.

#include "hair/sim/HairStrand.h"

#include <memory>

namespace game {

class HairFactory {
public:
    static constexpr float k_standardSegmentLength = 1.0f;

    // floor(length / segment length) segments of that length, one of the remainder, and a
    // zero-length tip; none for a length <= 0. A segment length <= 0 is read as 1.0.
    static std::unique_ptr<HairStrand> CreateHairStrand(int in_layer, float in_length, float in_maxLength,
                                                        float in_minCutLength, float in_resMod,
                                                        std::shared_ptr<HairTextureSet> in_tex, int in_index);
    static std::unique_ptr<HairStrand> CreateHairStrand(int in_layer, float in_maxLength, float in_minCutLength,
                                                        std::shared_ptr<HairTextureSet> in_tex, int in_index,
                                                        const HairStrandData& in_data);
    static HairSegment CreateHairSegment(float in_segLength);
    static HairSegment CreateHairSegment(const HairSegmentData& in_data);
    // Splits segment in_index at in_t: it keeps in_t of its length and a new segment (in_reuse
    // when given) takes the rest, inserted after it. Answers the new segment's index.
    static int CreateHairSubSegment(HairStrand& io_strand, int in_index, float in_t, HairSegment::HairState in_state,
                                    const HairSegment* in_reuse = nullptr);
};

} // namespace game
