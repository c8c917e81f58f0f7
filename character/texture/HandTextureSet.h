#pragma once
// The hand avatar's atlas pages: the packaged hand images ("Nails/HandAvatar/skeleton.atlas"),
// resampled by the resource level's scale and recoloured per character with her gradient.
// Owned by the hand avatar. Main thread only.

#include "character/texture/RigTextureSet.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

class HandTextureSet final : public RigTextureSet {
public:
    static constexpr std::string_view k_placeholderAtlasDescFilePath = "Nails/HandAvatar/skeleton.atlas";

    HandTextureSet(std::string in_name, engine::SkeletonAnimation& in_anim, float in_scale);

    TextureRegion* FindRegionForSlot(std::string_view in_slotName) const { return FindRegion(in_slotName); }
    // The first region of that name in page order, or null.
    TextureRegion* GetRegionWithName(const std::string& in_name) const;
    // Tints the slot's region by its own red channel through the gradient, alpha kept; nothing
    // for a slot without a region.
    void ColourizeRegion(std::string_view in_slotName, std::span<const Colour> in_gradient);
};

} // namespace game
