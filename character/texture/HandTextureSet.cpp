/*
 * Loads the hand atlas through the texture service and hands the pages to RigTextureSet::Init,
 * which ties them to the skeleton. Recolouring then goes from slot name to region and through that
 * region's work array.
 */
#include "character/texture/HandTextureSet.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"

namespace game {

namespace {

// The hand sets' slot map, one per run.
struct HandSlotRegions : SlotRegionMap {};

} // namespace

// The base is built first because m_label becomes the pages' owner and m_name their cache prefix.
// Sets with equal names therefore share pages, each under its own label.
HandTextureSet::HandTextureSet(std::string in_name, engine::SkeletonAnimation& in_anim, float in_scale)
    : RigTextureSet(in_name, CustomisableTextureService::NextOwnerLabel("HandTextureSet_"), in_anim) {
    std::vector<CustomisableTexture*> pages;
    if (CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>()) {
        pages = service->CreateOrLoadRigAtlasBasedCustomisableTextures(m_label, std::string(k_placeholderAtlasDescFilePath), true, in_scale,
                                                                       m_name, std::nullopt, CustomisableTexture::AccessType::READ_WRITE);
    }
    engine::World* world = engine::World::Current();
    // Runs even without a service or world; with no pages or no map, slot lookups return null.
    Init(std::move(pages), world != nullptr ? &world->GetContext().Get<HandSlotRegions>() : nullptr);
}

// Searches by region name directly, needing neither the skeleton nor the slot map.
TextureRegion* HandTextureSet::GetRegionWithName(const std::string& in_name) const {
    for (CustomisableTexture* page : m_atlases) {
        if (TextureRegion* region = page->GetRegion(in_name)) return region;
    }
    return nullptr;
}

void HandTextureSet::ColourizeRegion(std::string_view in_slotName, std::span<const Colour> in_gradient) {
    TextureRegion* region = FindRegion(in_slotName);
    if (region == nullptr) return;
    // The work region must be prepared before the fill and pushed after it.
    region->PrepareDefaultWorkRegion();
    region->ColorGradientFill(*region, in_gradient);  // in place: each pixel reads its own red first
    region->PushWorkArray(true);
}

} // namespace game
