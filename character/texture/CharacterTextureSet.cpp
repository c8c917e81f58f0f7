/*
 * Gets a character's atlas pages from the texture service, ties them to a skeleton through the
 * base class, and later paints item images into them or makes them display-only.
 */
#include "character/texture/CharacterTextureSet.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"

#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"

namespace game {

namespace {

// The character sets' slot map, one per run.
struct CharacterSlotRegions : SlotRegionMap {};

} // namespace

// A level other than 1 becomes 0, so the index stays inside the two-entry path array. Without a
// service the page list stays empty, and Init still runs.
CharacterTextureSet::CharacterTextureSet(std::string in_name, engine::SkeletonAnimation& in_anim, int in_level, bool in_displayOnly)
    : RigTextureSet(in_name, CustomisableTextureService::NextOwnerLabel("CharacterTextureSet_"), in_anim),
      m_resourceLevel(in_level == 1 ? 1 : 0), m_displayOnly(in_displayOnly) {
    std::vector<CustomisableTexture*> pages;
    if (CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>()) {
        pages = service->CreateOrLoadRigAtlasBasedCustomisableTextures(
            m_label, std::string(k_placeholderAtlasDescFilePathsForResourceLevel[static_cast<std::size_t>(m_resourceLevel)]), false, 1.0f,
            m_name, std::nullopt,
            in_displayOnly ? CustomisableTexture::AccessType::DISPLAY_ONLY : CustomisableTexture::AccessType::READ_WRITE);
    }
    engine::World* world = engine::World::Current();
    // The slot map lives in the World's context, so later sets of the same World receive the one
    // already filled. Without a World, Init gets null.
    Init(std::move(pages), world != nullptr ? &world->GetContext().Get<CharacterSlotRegions>() : nullptr);
}

bool CharacterTextureSet::OverwriteRegion(std::string_view in_slotName, const std::string& in_itemTextureFilePath) {
    return OverwriteRegionFrom(in_slotName, in_itemTextureFilePath, in_itemTextureFilePath + ".bytes");
}

void CharacterTextureSet::ConvertToDisplayOnly() {
    if (m_displayOnly) return;
    // Sets of the same character share these pages, so the change reaches them too, while only
    // this set's flag is updated.
    for (CustomisableTexture* page : m_atlases) page->ConvertToDisplayOnly();
    m_displayOnly = true;
}

} // namespace game
