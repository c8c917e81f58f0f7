/*
 * Connects a rig's atlas pages to its skeleton, so that a slot name leads to a paintable region.
 * Init must run before anything else: it takes the pages, points copies of the rig's materials at
 * them and fills the slot map if no earlier set has. Painting then goes from slot to index, to
 * region name, to the first page having that region. The service owns the pages; this class holds
 * plain pointers, kept good by m_label.
 */
#include "character/texture/RigTextureSet.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "framework/core/GlobalDirector.h"

#include <algorithm>

namespace game {

namespace {

// Fetched afresh on each use and may be null, so callers test it.
CustomisableTextureService* TextureService() { return GlobalDirector::Service<CustomisableTextureService>(); }

} // namespace

// Only stores its arguments. The derived constructor loads the pages under m_label and then calls
// Init.
RigTextureSet::RigTextureSet(std::string in_name, std::string in_label, engine::SkeletonAnimation& in_anim)
    : m_name(std::move(in_name)), m_label(std::move(in_label)), m_skeletonAnim(&in_anim) {}

void RigTextureSet::Init(std::vector<CustomisableTexture*> in_pages, SlotRegionMap* io_slotMap) {
    m_atlases = std::move(in_pages);
    // Page regions measure y from the top (the atlas convention of the whole-region blits); work
    // arrays must read and write the same rows, or a stroke lands in another region.
    for (CustomisableTexture* page : m_atlases) {
        for (const std::string& name : page->GetRegionNames()) page->GetRegion(name)->rig = true;
    }
    // Needs m_atlases set, and comes before the early return below so that a set finding the map
    // already built still gets its materials.
    OverrideCharacterMaterials();
    m_slotMap = io_slotMap;
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    // Without a skeleton m_built stays false, leaving a later set to build the map.
    if (io_slotMap == nullptr || io_slotMap->m_built || skeleton == nullptr) return;
    // The setup pose's attachments name the regions; later sets keep this map whatever they show.
    io_slotMap->m_built = true;
    // Each slot adds one entry, even an empty one, so that positions match the slot index
    // FindRegion uses. Attachments "a", none, "b" give "a", empty, "b".
    for (const engine::Slot& slot : skeleton->GetSlots()) {
        const engine::Attachment* attachment = slot.GetAttachment();
        if (attachment == nullptr) {
            io_slotMap->m_regions.emplace_back();
        } else {
            io_slotMap->m_regions.emplace_back(attachment->m_region.empty() ? attachment->m_name : attachment->m_region);
        }
    }
}

void RigTextureSet::OverrideCharacterMaterials() {
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    if (anim == nullptr) return;
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Duplicates are dropped because a material listed twice would take two pages and shift the
    // pairing after it.
    for (const std::shared_ptr<engine::Material>& material : anim->GetSharedMaterials()) {
        if (material != nullptr && std::find(materials.begin(), materials.end(), material) == materials.end()) materials.push_back(material);
    }
    // The rig's materials sort in the order of its atlas pages.
    std::sort(materials.begin(), materials.end(), [](const auto& in_a, const auto& in_b) { return in_a->GetName() < in_b->GetName(); });
    // Pairs by position; surplus materials or pages are left alone.
    const std::size_t count = std::min(materials.size(), m_atlases.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The copy takes the page texture, so the shared material keeps its own.
        auto copy = std::make_shared<engine::Material>(*materials[i]);
        copy->SetMainTexture(m_atlases[i]->texture());
        anim->SetMaterialOverride(materials[i], std::move(copy));
    }
}

TextureRegion* RigTextureSet::FindRegion(std::string_view in_slotName) const {
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    if (skeleton == nullptr || m_slotMap == nullptr) return nullptr;
    const engine::Slot* slot = skeleton->FindSlot(in_slotName);
    if (slot == nullptr) return nullptr;
    const auto index = static_cast<std::size_t>(slot->GetData().m_index);
    // The map may come from another set's skeleton, so the index is checked against its size. An
    // empty entry means the slot had no attachment when the map was built.
    if (index >= m_slotMap->m_regions.size() || !m_slotMap->m_regions[index]) return nullptr;
    for (CustomisableTexture* page : m_atlases) {
        if (TextureRegion* region = page->GetRegion(*m_slotMap->m_regions[index])) return region;
    }
    return nullptr;
}

void RigTextureSet::OverwriteRegion(std::string_view in_slotName, Colour32 in_colour) {
    if (TextureRegion* region = FindRegion(in_slotName)) region->BlitColourToFullRegion(in_colour);
}

// Borrows the source image from the cache under m_label, copies its pixels into the region and
// gives it back.
bool RigTextureSet::OverwriteRegionFrom(std::string_view in_slotName, const std::string& in_cacheId, const std::string& in_sourcePath) {
    TextureRegion* region = FindRegion(in_slotName);
    CustomisableTextureService* service = TextureService();
    if (region == nullptr || service == nullptr) {
        engine::Log::Warning("RigTextureSet::OverwriteRegion", "slot '{}' of '{}' has no region; '{}' is not painted", in_slotName, m_name,
                             in_cacheId);
        return false;
    }
    CustomisableTexture* image =
        service->CreateOrLoadCustomisableTexture(m_label, in_cacheId, in_sourcePath, "", CustomisableTexture::AccessType::READ_WRITE);
    if (image == nullptr || image->texture() == nullptr) {
        engine::Log::Error("RigTextureSet::OverwriteRegion", "image '{}' cannot be loaded; slot '{}' of '{}' stays as it is", in_sourcePath,
                           in_slotName, m_name);
        // Left in the cache, the failed entry would be a hit on the next call and no new load
        // would be tried.
        if (image != nullptr) service->RemoveTextureReference(image, m_label);
        return false;
    }
    // The blit covers the full region, so a 128 by 64 image meant for a 100 by 50 region is
    // resampled first.
    if (image->w() != region->w || image->h() != region->h) image->ResampleTextureWithSize(region->w, region->h);
    const bool painted = region->BlitTextureToFullRegion(image->GetPixels32());
    // Must follow the blit, since it may destroy the image.
    service->RemoveTextureReference(image, m_label);
    return painted;
}

// The new label holds the pages beyond UnloadTextures, so whoever adds it must also remove it
// through the service.
void RigTextureSet::AddReferenceToTextures(const std::string& in_label) {
    if (CustomisableTextureService* service = TextureService()) {
        for (CustomisableTexture* page : m_atlases) service->AddTextureReference(page, in_label);
    }
}

// Pages with another label survive in the cache. The list is cleared because its pointers may now
// refer to destroyed textures; slot lookups return null from then on.
void RigTextureSet::UnloadTextures() {
    if (CustomisableTextureService* service = TextureService()) service->RemoveAllTextureReferencesForOwner(m_label);
    m_atlases.clear();
}

// Changes the cached pages themselves, so other owners of them are affected too.
void RigTextureSet::ReduceTextures() {
    for (CustomisableTexture* page : m_atlases) page->ConvertToHalfSizeReadOnly();
}

// Makes the service's end-of-frame call at once, for this set's pages only.
void RigTextureSet::ForceApply() {
    for (CustomisableTexture* page : m_atlases) page->ApplyModifications();
}

} // namespace game
