#pragma once
// The clothing layer of a character avatar. Outfits are painted into the regions of the
// character's own atlas pages (CharacterTextureSet): wearing one writes its images into its
// slots' regions, taking it off clears them. An outfit may hide skeleton slots while worn (the
// attachments shown before come back when it comes off); categories that cannot be worn
// together replace each other, and a modesty rule keeps a top and a bottom on. Garments that
// can be worn together may paint one region (socks and trousers the legs): the outer one shows,
// and the other shows again once the outer one comes off. Reads the outfit
// bank, so it lives beside it. Owned by the avatar, with its skeleton and texture set. Main
// thread only.

#include "activities/banks/OutfitBank.h"
#include "character/avatar/AvatarBody.h"
#include "character/model/CharacterRecords.h"
#include "character/texture/Colour.h"

#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine { class Skeleton; class SkeletonAnimation; }

namespace game {

class CharacterTextureSet;

class CharacterBody final : public IAvatarBody {
public:
    using ClothingMode = IAvatarBody::ClothingMode;

    static constexpr Colour32 k_clearColour{0, 0, 0, 0};
    static constexpr int k_toplessFlag = 1;
    static constexpr int k_bottomlessFlag = 2;
    static constexpr std::string_view k_robeOutfitId = "MakeupRobe";

    // The bare body: the body outfit in_bodyOutfitId (the character's asset name) painted, its
    // empty slots and its disabled slots hidden; not recorded as clothing. A body outfit the bank
    // lacks is logged and leaves the body unpainted.
    CharacterBody(const std::string& in_bodyOutfitId, engine::SkeletonAnimation& in_skeleton, CharacterTextureSet& in_textureSet,
                  bool in_displayOnly, ClothingMode in_clothingMode);

    // ROBED: wears the robe and ignores the record; NORMAL: wears the record's outfits in order.
    // Then uploads the pages. True.
    bool ApplyData(const CharacterBodyData* in_data) override;
    // Wears an outfit, taking off what it excludes. Null (nothing changed) when it is worn
    // already or the bank lacks it.
    const OutfitData* AddClothing(const std::string& in_clothing, bool in_preserveModesty, bool in_updateData);
    // Takes a worn outfit off, then restores modesty; false when it is not worn or unknown.
    bool RemoveClothing(const std::string& in_clothing);
    // Takes off every worn outfit of the category (modesty not restored); true if any.
    bool RemoveClothingInCategory(OutfitCategory in_category);
    // Every worn outfit once, in the order it was put on.
    CharacterBodyData CreateData() const override;
    void ConvertToDisplayOnly() override;
    CharacterTextureSet& GetTextureSet() const { return m_textureSet; }
    bool IsDisplayOnly() const { return m_displayOnly; }

private:
    // The attachments an outfit hid, by its disabled slot, to put back when it comes off.
    struct RestoreSlotData {
        std::string m_outfit;
        std::vector<int> m_attachments;  // name ids, -1 for a slot that showed nothing
    };

    void RemoveClothingInternal(const std::string& in_id, const OutfitData& in_outfit);
    // The worn outfit other than in_except that paints in_attachment on the highest layer (the
    // last worn among equals); null when none does.
    const OutfitData::Slot* OuterPainter(std::string_view in_attachment, std::string_view in_except, int& out_layer) const;
    void TryPreserveModesty();
    int GetModestyPreserveState() const;
    bool IsWorn(std::string_view in_id) const;
    void HideSlot(std::string_view in_slot);
    engine::Skeleton* GetSkeleton() const;

    std::vector<std::pair<std::string, std::string>> m_clothing;  // slot key → outfit id, in wearing order
    CharacterTextureSet& m_textureSet;
    engine::Ref<engine::SkeletonAnimation> m_skeleton;
    std::vector<RestoreSlotData> m_slotsToRestore;
    ClothingMode m_clothingMode = ClothingMode::NORMAL;
    bool m_displayOnly = false;
};

} // namespace game
