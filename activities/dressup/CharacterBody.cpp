/*
 * Dresses an avatar by painting garment images into regions of its texture set and emptying the
 * skeleton slots they cover. The shared state is m_clothing, pairs of clothing slot and outfit id,
 * where an outfit counts as worn while a pair names it, and m_slotsToRestore, the attachments to
 * put back later. Adding a garment first takes off what it excludes, then hides, paints and
 * records; removing one repaints its regions and restores its slots. Both can end in
 * TryPreserveModesty, which adds default garments through the same path.
 */
#include "activities/dressup/CharacterBody.h"

#include "character/texture/CharacterTextureSet.h"

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

namespace game {

namespace {

// The bits a worn outfit of the category clears from the modesty state (all set: nothing worn).
int ModestyMask(OutfitCategory in_category) {
    // The masks are combined with AND, so a top and a skirt together clear both flags, as a long
    // dress does alone; shoes give -1 and change nothing.
    switch (in_category) {
        case OutfitCategory::TOP: return ~CharacterBody::k_toplessFlag;
        case OutfitCategory::DRESS_LONG: return ~(CharacterBody::k_toplessFlag | CharacterBody::k_bottomlessFlag);
        case OutfitCategory::TROUSERS:
        case OutfitCategory::SKIRT:
        case OutfitCategory::SHORTS: return ~CharacterBody::k_bottomlessFlag;
        default: return -1;
    }
}

// Garments sharing a region show the one of the higher layer: socks under everything else.
int RegionLayer(OutfitCategory in_category) { return in_category == OutfitCategory::SOCKS ? 0 : 1; }

} // namespace

CharacterBody::CharacterBody(const std::string& in_bodyOutfitId, engine::SkeletonAnimation& in_skeleton, CharacterTextureSet& in_textureSet,
                             bool in_displayOnly, ClothingMode in_clothingMode)
    : m_textureSet(in_textureSet), m_skeleton(&in_skeleton), m_clothingMode(in_clothingMode) {
    const OutfitData* body = OutfitBank::GetInstance().Outfits.Find(in_bodyOutfitId);
    if (body == nullptr) {
        engine::Log::Error("CharacterBody::CharacterBody", "the outfit bank has no body '{}'; the body stays unpainted", in_bodyOutfitId);
    } else {
        // A set that is already display-only is not painted, but the body's disabled slots below
        // are still hidden, since that acts on the skeleton.
        if (!m_textureSet.IsDisplayOnly()) {
            for (const auto& [key, slot] : body->Slots) {
                if (slot.Image.empty()) {
                    // Without an image, Attachment is used as the name of a skeleton slot to hide,
                    // not as a region to paint.
                    HideSlot(slot.Attachment);
                } else {
                    m_textureSet.OverwriteRegion(slot.Attachment, slot.Image);
                }
            }
        }
        for (const std::string& slot : body->GetSlotsToDisable()) HideSlot(slot);
    }
    // Comes last, because the painting above is skipped for a display-only set.
    if (in_displayOnly) ConvertToDisplayOnly();
}

engine::Skeleton* CharacterBody::GetSkeleton() const {
    engine::SkeletonAnimation* animation = m_skeleton.Get();
    return animation != nullptr ? animation->GetSkeleton() : nullptr;
}

void CharacterBody::HideSlot(std::string_view in_slot) {
    // Nothing is recorded for restoring, so slots hidden for the body do not come back when a
    // garment is removed.
    if (engine::Skeleton* skeleton = GetSkeleton()) skeleton->SetAttachment(in_slot, "");
}

bool CharacterBody::IsWorn(std::string_view in_id) const {
    return std::any_of(m_clothing.begin(), m_clothing.end(), [&](const auto& in_entry) { return in_entry.second == in_id; });
}

bool CharacterBody::ApplyData(const CharacterBodyData* in_data) {
    if (m_clothingMode == ClothingMode::ROBED) {
        // The robe is painted but not recorded in m_clothing, so CreateData does not report it,
        // and the saved clothing is ignored in this mode.
        AddClothing(std::string(k_robeOutfitId), false, false);
    } else if (in_data != nullptr) {
        // Modesty is checked after each garment. For a saved skirt and then a top, the skirt
        // brings on the bank's first top, which the saved top then replaces through the
        // exclusions.
        for (const std::string& id : in_data->Clothing) AddClothing(id, true, true);
    }
    m_textureSet.ForceApply();
    return true;
}

const OutfitData* CharacterBody::AddClothing(const std::string& in_clothing, bool in_preserveModesty, bool in_updateData) {
    const OutfitData* outfit = OutfitBank::GetInstance().Outfits.Find(in_clothing);
    // Null stands both for an unknown id and for a garment that is already worn.
    if (outfit == nullptr || IsWorn(in_clothing)) return nullptr;
    // The list begins with the garment's own category, so a new top replaces the old one. This
    // must precede the recording below: removal puts hidden attachments back, and those are the
    // ones to remember, not the emptied slots.
    for (OutfitCategory excluded : OutfitBank::GetMutuallyExclusiveCategories(outfit->GetCategory())) RemoveClothingInCategory(excluded);
    if (!outfit->GetSlotsToDisable().empty()) {
        RestoreSlotData restore{in_clothing, {}};
        engine::Skeleton* skeleton = GetSkeleton();
        for (const std::string& name : outfit->GetSlotsToDisable()) {
            engine::Slot* slot = skeleton != nullptr ? skeleton->FindSlot(name) : nullptr;
            // A missing slot is recorded as -1 too, which keeps this list in step with
            // GetSlotsToDisable; the two are paired by index on removal.
            restore.m_attachments.push_back(slot != nullptr ? slot->GetAttachmentName() : -1);
            if (slot != nullptr) skeleton->SetAttachment(*slot, -1);
        }
        m_slotsToRestore.push_back(std::move(restore));
    }
    for (const auto& [key, slot] : outfit->Slots) {
        int outerLayer = -1;
        // Only a strictly higher layer covers the region. Socks (0) put on under boots (1) that
        // paint the same region are recorded but not painted; between equal layers the newcomer
        // paints over.
        const bool covered = OuterPainter(slot.Attachment, in_clothing, outerLayer) != nullptr &&
                             outerLayer > RegionLayer(outfit->GetCategory());
        if (!slot.Image.empty() && !covered) m_textureSet.OverwriteRegion(slot.Attachment, slot.Image);
        if (!in_updateData) continue;
        auto found = std::find_if(m_clothing.begin(), m_clothing.end(), [&](const auto& in_entry) { return in_entry.first == key; });
        // Each clothing slot has one entry, so a newcomer with the same key takes it over in
        // place.
        if (found != m_clothing.end()) {
            found->second = in_clothing;
        } else {
            m_clothing.emplace_back(key, in_clothing);
        }
    }
    if (in_preserveModesty) TryPreserveModesty();
    return outfit;
}

bool CharacterBody::RemoveClothing(const std::string& in_clothing) {
    const OutfitData* outfit = OutfitBank::GetInstance().Outfits.Find(in_clothing);
    if (outfit == nullptr || !IsWorn(in_clothing)) return false;
    RemoveClothingInternal(in_clothing, *outfit);
    // Runs after the removal, so taking off the bank's first top puts it straight back on when
    // nothing else clears that flag; the result is still true.
    TryPreserveModesty();
    return true;
}

bool CharacterBody::RemoveClothingInCategory(OutfitCategory in_category) {
    const OutfitBank& bank = OutfitBank::GetInstance();
    std::vector<std::string> matching;
    // The ids are copied first because removal erases from m_clothing. A garment with several
    // slots is collected once for each, and its later passes find the entries and the restore
    // record already gone.
    for (const auto& [key, id] : m_clothing) {
        const OutfitData* outfit = id.empty() ? nullptr : bank.Outfits.Find(id);
        if (outfit != nullptr && outfit->GetCategory() == in_category) matching.push_back(id);
    }
    for (const std::string& id : matching) RemoveClothingInternal(id, *bank.Outfits.Find(id));
    return !matching.empty();
}

const OutfitData::Slot* CharacterBody::OuterPainter(std::string_view in_attachment, std::string_view in_except, int& out_layer) const {
    const OutfitBank& bank = OutfitBank::GetInstance();
    const OutfitData::Slot* found = nullptr;
    out_layer = -1;
    for (const auto& [key, id] : m_clothing) {
        const OutfitData* outfit = id == in_except ? nullptr : bank.Outfits.Find(id);
        if (outfit == nullptr) continue;
        for (const auto& [otherKey, slot] : outfit->Slots) {
            if (slot.Attachment != in_attachment || slot.Image.empty()) continue;
            const int layer = RegionLayer(outfit->GetCategory());
            // With >= the later entry wins between garments of the same layer.
            if (layer >= out_layer) {
                found = &slot;
                out_layer = layer;
            }
        }
    }
    return found;
}

void CharacterBody::RemoveClothingInternal(const std::string& in_id, const OutfitData& in_outfit) {
    for (const auto& [key, slot] : in_outfit.Slots) {
        std::erase_if(m_clothing, [&](const auto& in_entry) { return in_entry.first == key; });
    }
    // A region another worn garment paints shows that one again.
    for (const auto& [key, slot] : in_outfit.Slots) {
        int layer = -1;
        // Taking off boots over socks that share a region finds the socks' image and paints it
        // again; with no other painter the region is cleared.
        const OutfitData::Slot* under = OuterPainter(slot.Attachment, in_id, layer);
        if (under != nullptr) {
            m_textureSet.OverwriteRegion(slot.Attachment, under->Image);
        } else {
            m_textureSet.OverwriteRegion(slot.Attachment, k_clearColour);
        }
    }
    auto restore = std::find_if(m_slotsToRestore.begin(), m_slotsToRestore.end(), [&](const auto& in_entry) { return in_entry.m_outfit == in_id; });
    // Only garments that disable slots have a record.
    if (restore == m_slotsToRestore.end()) return;
    if (engine::Skeleton* skeleton = GetSkeleton()) {
        const std::vector<std::string>& slots = in_outfit.GetSlotsToDisable();
        for (std::size_t i = 0; i < slots.size() && i < restore->m_attachments.size(); ++i) {
            if (engine::Slot* slot = skeleton->FindSlot(slots[i])) skeleton->SetAttachment(*slot, restore->m_attachments[i]);
        }
    }
    m_slotsToRestore.erase(restore);
}

int CharacterBody::GetModestyPreserveState() const {
    const OutfitBank& bank = OutfitBank::GetInstance();
    // Starts with all bits set, meaning nothing is worn, and each garment can only clear bits.
    int state = -1;
    for (const auto& [key, id] : m_clothing) {
        if (const OutfitData* outfit = bank.Outfits.Find(id)) state &= ModestyMask(outfit->GetCategory());
    }
    return state;
}

void CharacterBody::TryPreserveModesty() {
    const OutfitBank& bank = OutfitBank::GetInstance();
    // Read once for both tests. With nothing worn it is -1, so a top and shorts both go on, and
    // neither excludes the other; with only trousers worn, just the top is added.
    const int state = GetModestyPreserveState();
    const auto wearFirst = [&](OutfitCategory in_category) {
        auto found = bank.OutfitsByCategory.find(in_category);
        if (found == bank.OutfitsByCategory.end() || found->second.empty()) {
            engine::Log::Error("CharacterBody::TryPreserveModesty", "the outfit bank has no {} to wear", engine::EnumToName(in_category));
            return;
        }
        // The false stops AddClothing from calling back into this method; the true records the
        // garment, so it is also saved.
        AddClothing(found->second.front(), false, true);
    };
    if ((state & k_toplessFlag) != 0) wearFirst(OutfitCategory::TOP);
    if ((state & k_bottomlessFlag) != 0) wearFirst(OutfitCategory::SHORTS);
}

CharacterBodyData CharacterBody::CreateData() const {
    CharacterBodyData data;
    for (const auto& [key, id] : m_clothing) {
        // A garment has one entry per clothing slot but is saved once, at its first place in the
        // list, and ApplyData puts garments on in that order.
        if (std::find(data.Clothing.begin(), data.Clothing.end(), id) == data.Clothing.end()) data.Clothing.push_back(id);
    }
    return data;
}

void CharacterBody::ConvertToDisplayOnly() {
    m_textureSet.ConvertToDisplayOnly();
    m_displayOnly = true;
}

} // namespace game
