#pragma once
// The pages of a skeletal avatar's atlas as customisable textures of its own, shared through
// the texture service by cache id and held by this set's owner label; the avatar's skeleton
// draws with copies of its page materials that show these pages. The base of the character's
// and the hand's sets. Lives as long as its avatar. Main thread only.

#include "character/texture/Colour.h"

#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class SkeletonAnimation; }

namespace game {

class CustomisableTexture;
class TextureRegion;

// The atlas region each skeleton slot draws (its setup attachment's region), by slot index;
// computed for the first set of a kind and kept for the run.
struct SlotRegionMap {
    bool m_built = false;
    std::vector<std::optional<std::string>> m_regions;
};

class RigTextureSet {
public:
    RigTextureSet(const RigTextureSet&) = delete;
    RigTextureSet& operator=(const RigTextureSet&) = delete;

    // The region the slot draws; null for a slot the skeleton lacks or that has no region.
    TextureRegion* FindRegion(std::string_view in_slotName) const;
    // Fills the slot's region with one colour; nothing for a slot without a region.
    void OverwriteRegion(std::string_view in_slotName, Colour32 in_colour);
    // Paints the image from the cache (in_cacheId, decoded from in_sourcePath) into the slot's
    // region, resampled to the region's size when it differs; the image is released again.
    // False (logged) when the slot has no region or the image cannot be loaded.
    bool OverwriteRegionFrom(std::string_view in_slotName, const std::string& in_cacheId, const std::string& in_sourcePath);
    void AddReferenceToTextures(const std::string& in_label);
    // Drops this set's label from every cached texture and forgets the pages.
    void UnloadTextures();
    void ReduceTextures();
    // Uploads every page now rather than at the end of the frame.
    void ForceApply();
    const std::string& GetLabelForReference() const { return m_label; }
    // The pages in atlas order; valid until UnloadTextures.
    const std::vector<CustomisableTexture*>& GetPages() const { return m_atlases; }

protected:
    RigTextureSet(std::string in_name, std::string in_label, engine::SkeletonAnimation& in_anim);
    // Takes the pages, points the skeleton's materials at them and builds the slot map once
    // (the World's entry of the set's kind; none without a World, so no slot has a region).
    void Init(std::vector<CustomisableTexture*> in_pages, SlotRegionMap* io_slotMap);

    std::string m_name;
    std::string m_label;
    engine::Ref<engine::SkeletonAnimation> m_skeletonAnim;
    std::vector<CustomisableTexture*> m_atlases;
    const SlotRegionMap* m_slotMap = nullptr;

private:
    void OverrideCharacterMaterials();
};

} // namespace game
