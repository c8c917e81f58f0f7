/*
 * Holds the objects placed on one body as entries that pair a scene object with its attachment
 * and, for accessories and stickers, its component. Tools add entries through the Add methods, and
 * ApplyData rebuilds them from a record by making an object from a template, binding it through
 * AttachEntry and adding it the same way. UpdateAttachments then poses the objects and removes
 * those whose attachment reads NONE. CreateData goes the other way and writes the attached entries
 * back to a record. The two counts must follow each change of the entry list, since the placing
 * limits rest on them.
 */
#include "character/attachments/CharacterAttachments.h"

#include "character/attachments/BoneAttachment.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "character/model/ItemLookups.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/SpriteSetter.h"
#include "framework/data/UISpriteSetter.h"

#include <algorithm>

namespace game {

namespace {

using AttachmentType = CharacterAttachmentData::AttachmentType;

// Setting the state matters as much as the offsets: a new attachment starts as NONE, and
// UpdateAttachments would destroy its object on the first step.
void CopyOffsets(const CharacterAttachmentData& in_entry, Attachment& io_attachment) {
    io_attachment.PositionOffset = in_entry.positionOffset;
    io_attachment.RotationOffset = in_entry.rotationOffset;
    io_attachment.ScaleOffset = in_entry.scaleOffset;
    io_attachment.SetState(Attachment::AttachmentState::ATTACHED);
}

// The attachment itself fills in the target fields through WriteTarget; the name and the sticker
// fields are left to the caller.
CharacterAttachmentData EntryOf(const Attachment& in_attachment) {
    CharacterAttachmentData entry;
    entry.positionOffset = in_attachment.PositionOffset;
    entry.rotationOffset = in_attachment.RotationOffset;
    entry.scaleOffset = in_attachment.ScaleOffset;
    in_attachment.WriteTarget(entry);
    return entry;
}

} // namespace

void ShowStickerImage(engine::SceneObject& io_object, const std::string& in_atlas, const std::string& in_image) {
    // Atlas and key are both set before Refresh, so it works on the new pair. An object with
    // neither setter is left unchanged.
    if (auto* setter = io_object.GetComponentInChildren<UISpriteSetter>(true)) {
        setter->m_atlas = in_atlas;
        setter->m_key = in_image;
        setter->Refresh();
    } else if (auto* plain = io_object.GetComponentInChildren<SpriteSetter>(true)) {
        plain->m_atlas = in_atlas;
        plain->m_key = in_image;
        plain->Refresh();
    }
}

// Moving the vector leaves the source without entries, so its destructor destroys none of the
// objects handed over.
CharacterAttachments::CharacterAttachments(CharacterAttachments&&) noexcept = default;
CharacterAttachments& CharacterAttachments::operator=(CharacterAttachments&&) noexcept = default;
// The scene objects are destroyed along with the container, not just their attachments.
CharacterAttachments::~CharacterAttachments() { ClearAllAttachments(); }

// ---- Placed objects -----------------------------------------------------------------------------

Attachment& CharacterAttachments::Add(Entry in_entry) {
    // The counts follow the component refs, so a drip, which has neither, uses up no accessory or
    // sticker place.
    if (in_entry.m_accessory.Get() != nullptr) ++m_accessoryCount;
    if (in_entry.m_sticker.Get() != nullptr) ++m_stickerCount;
    m_entries.push_back(std::move(in_entry));
    // Refers to the attachment on the heap, not to the entry, so it stays valid when the vector
    // grows. The attachment passed in must not be null.
    return *m_entries.back().m_attachment;
}

Attachment& CharacterAttachments::AddAccessory(Accessory& io_accessory, std::unique_ptr<Attachment> in_attachment) {
    // The raw pointer is taken before the move below, which empties in_attachment. The limit is
    // not checked here; callers ask CanAddAccessory first.
    io_accessory.SetAttachment(in_attachment.get());
    return Add({std::move(in_attachment), &io_accessory.GetObject(), &io_accessory, nullptr});
}

Attachment& CharacterAttachments::AddSticker(MakeUpSticker& io_sticker, std::unique_ptr<Attachment> in_attachment) {
    io_sticker.SetAttachment(in_attachment.get());
    return Add({std::move(in_attachment), &io_sticker.GetObject(), nullptr, &io_sticker});
}

Attachment& CharacterAttachments::AddDrip(engine::SceneObject& io_object, std::unique_ptr<Attachment> in_attachment) {
    return Add({std::move(in_attachment), &io_object, nullptr, nullptr});
}

Attachment& CharacterAttachments::ReplaceAccessoryAttachment(Accessory& io_accessory, std::unique_ptr<Attachment> in_attachment) {
    // The accessory is pointed at the new attachment before the assignment below frees the old
    // one. The entry keeps its place in the list and the count stays the same.
    io_accessory.SetAttachment(in_attachment.get());
    for (Entry& entry : m_entries) {
        if (entry.m_accessory.Get() != &io_accessory) continue;
        entry.m_attachment = std::move(in_attachment);
        return *entry.m_attachment;
    }
    // An accessory not yet in the list is added as a new entry and counted.
    return Add({std::move(in_attachment), &io_accessory.GetObject(), &io_accessory, nullptr});
}

// Only the objects' active flag changes; UpdateAttachments goes on stepping the attachments of
// hidden objects.
void CharacterAttachments::EnableAttachments(bool in_enable) {
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (engine::SceneObject* object = entry->m_object.Get()) object->SetActive(in_enable);
    }
}

void CharacterAttachments::UpdateAttachments() {
    // Going backwards lets an entry be erased in the loop, as only entries already visited shift
    // down. The unsigned index is tested before it is decremented: size 3 visits 2, 1, 0 and stops
    // without wrapping.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        Entry& entry = m_entries[i];
        entry.m_attachment->Update();
        if (entry.m_attachment->GetState() != Attachment::AttachmentState::NONE) continue;
        // Counted down before the object is destroyed, while the component refs can still be read.
        if (entry.m_accessory.Get() != nullptr) --m_accessoryCount;
        if (entry.m_sticker.Get() != nullptr) --m_stickerCount;
        // The object may already have been destroyed elsewhere; then only the entry is left to
        // remove.
        if (engine::SceneObject* object = entry.m_object.Get()) object->GetWorld().Destroy(*object);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CharacterAttachments::ClearAllAttachments() {
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (engine::SceneObject* object = entry->m_object.Get()) object->GetWorld().Destroy(*object);
    }
    m_entries.clear();
    m_accessoryCount = 0;
    m_stickerCount = 0;
}

// Drips keep their own order, as they have neither component.
void CharacterAttachments::SetSortingOrder(int in_order) {
    for (const Entry& entry : m_entries) {
        if (Accessory* accessory = entry.m_accessory.Get()) accessory->SetSortingOrder(in_order);
    }
    for (const Entry& entry : m_entries) {
        if (MakeUpSticker* sticker = entry.m_sticker.Get()) sticker->SetSortingOrder(in_order);
    }
}

// Drips are left out. The state is not looked at, so falling objects have their stored offsets
// changed too.
void CharacterAttachments::AdjustAll(const Attachment::Adjustment& in_adjustment) {
    for (const Entry& entry : m_entries) {
        if (entry.m_sticker.Get() != nullptr) entry.m_attachment->Adjust(in_adjustment);
    }
    for (const Entry& entry : m_entries) {
        if (entry.m_accessory.Get() != nullptr) entry.m_attachment->Adjust(in_adjustment);
    }
}

// ---- Records ------------------------------------------------------------------------------------

CharacterAttachments::Data CharacterAttachments::CreateData() const {
    Data data;
    for (const Entry& entry : m_entries) {
        const Accessory* accessory = entry.m_accessory.Get();
        // Requires ATTACHED, so an accessory that has been let go is missing from the record even
        // while it is still on screen.
        if (accessory == nullptr || entry.m_attachment->GetState() != Attachment::AttachmentState::ATTACHED) continue;
        CharacterAttachmentData saved = EntryOf(*entry.m_attachment);
        saved.name = accessory->Name;
        data.accessories.push_back(std::move(saved));
    }
    if (m_attachmentPolicy == AttachmentPolicy::DISALLOW_ACCESSORIES && m_appliedData != nullptr) {
        // Never shown here, so kept exactly as they were applied.
        data.accessories.insert(data.accessories.end(), m_appliedData->accessories.begin(), m_appliedData->accessories.end());
    }
    for (const Entry& entry : m_entries) {
        const MakeUpSticker* sticker = entry.m_sticker.Get();
        if (sticker == nullptr || entry.m_attachment->GetState() != Attachment::AttachmentState::ATTACHED) continue;
        CharacterAttachmentData saved = EntryOf(*entry.m_attachment);
        // A sticker is found again by image and atlas together, where an accessory needs only its
        // name.
        saved.name = sticker->ImageName;
        saved.atlas = sticker->Atlas;
        saved.sortingOrder = sticker->SortingOrder;
        data.stickers.push_back(std::move(saved));
    }
    return data;
}

std::unique_ptr<Attachment> CharacterAttachments::AttachEntry(const CharacterAttachmentData& in_entry, engine::SceneObject& in_object,
                                                              const AttachmentTarget& in_target, const char* in_where) const {
    engine::Transform& transform = in_object.GetTransform();
    // Comes before the type checks: on a nail view, each entry follows the view's transform
    // whatever target it was saved with.
    if (in_target.m_kind == AttachmentTarget::Kind::NAIL_VIEW) {
        if (in_target.m_nailView == nullptr) {
            engine::Log::Error(in_where, "no nail view to hold '{}'; it is skipped", in_entry.name);
            return nullptr;
        }
        auto attachment = std::make_unique<TransformAttachment>(transform, *in_target.m_nailView);
        CopyOffsets(in_entry, *attachment);
        return attachment;
    }
    if (in_entry.attachmentType == AttachmentType::HAIR) {
        std::unique_ptr<Attachment> attachment;
        // A target without a strand attacher and an attacher that finds no strand both leave null,
        // and share the warning below.
        if (in_target.m_attachToStrand) attachment = in_target.m_attachToStrand(transform, in_entry.strandIndex, in_entry.strandLength);
        if (attachment == nullptr) {
            engine::Log::Warning(in_where, "no hair strand {} for '{}'; it is skipped", in_entry.strandIndex, in_entry.name);
            return nullptr;
        }
        CopyOffsets(in_entry, *attachment);
        return attachment;
    }
    engine::Skeleton* skeleton = in_target.m_skeleton != nullptr ? in_target.m_skeleton->GetSkeleton() : nullptr;
    // A missing skeleton, an entry without a bone name and an unknown bone all end in the same
    // skip.
    const engine::Bone* bone = skeleton != nullptr && in_entry.boneName ? skeleton->FindBone(*in_entry.boneName) : nullptr;
    if (bone == nullptr) {
        engine::Log::Warning(in_where, "no bone '{}' for '{}'; it is skipped", in_entry.boneName.value_or(""), in_entry.name);
        return nullptr;
    }
    auto attachment = std::make_unique<BoneAttachment>(transform);
    // Binds without capturing: the new object still stands where its template put it, and the pose
    // that counts is the saved one copied in next.
    attachment->SetBone(*in_target.m_skeleton, *bone);
    CopyOffsets(in_entry, *attachment);
    return attachment;
}

bool CharacterAttachments::ApplyData(std::shared_ptr<const Data> in_data, const AttachmentTarget& in_target) {
    // Happens before the null check, so applying no record still empties the body.
    ClearAllAttachments();
    if (in_data == nullptr) return false;
    // Kept beyond this call, because CreateData takes the accessories from it when the policy
    // hides them.
    m_appliedData = std::move(in_data);
    // The policy limits avatars only; hands and nail views get their accessories under either
    // setting.
    if (in_target.m_kind != AttachmentTarget::Kind::AVATAR || m_attachmentPolicy == AttachmentPolicy::ALLOW_ALL) {
        ApplyAccessories(*m_appliedData, in_target);
    }
    ApplyStickers(*m_appliedData, in_target);
    return true;
}

void CharacterAttachments::ApplyAccessories(const Data& in_data, const AttachmentTarget& in_target) {
    constexpr const char* k_where = "CharacterAttachments::ApplyData";
    engine::World* world = engine::World::Current();
    if (world == nullptr || in_data.accessories.empty()) return;
    const bool onAvatar = in_target.m_kind == AttachmentTarget::Kind::AVATAR;
    std::vector<Accessory::Data> bank;
    if (onAvatar) {
        // Read once per call, and only for avatars. After a failed read the bank is empty, so each
        // entry that reaches the lookup below is skipped there.
        std::optional<std::vector<Accessory::Data>> read = JsonUtils::ParseJsonFileFromAsset<std::vector<Accessory::Data>>(k_accessoryBankPath);
        if (!read) engine::Log::Error(k_where, "no accessory bank '{}'; no accessory is shown", k_accessoryBankPath);
        bank = std::move(read).value_or(std::vector<Accessory::Data>{});
    }
    for (const CharacterAttachmentData& entry : in_data.accessories) {
        // Hands and nail views take only entries saved on a bone; the others are passed over
        // without a log line.
        if (!onAvatar && entry.attachmentType != AttachmentType::BONE) continue;
        if (onAvatar && entry.attachmentType == AttachmentType::OTHER) {
            engine::Log::Warning(k_where, "accessory '{}' is held by nothing a save can restore; it is skipped", entry.name);
            continue;
        }
        const Accessory::Data* row = nullptr;
        if (onAvatar) {
            const auto found = std::find_if(bank.begin(), bank.end(), [&](const Accessory::Data& in_row) { return in_row.sprite == entry.name; });
            if (found == bank.end()) {
                engine::Log::Warning(k_where, "the accessory bank has no '{}'; it is skipped", entry.name);
                continue;
            }
            // Points into bank, which must not be changed while the row is in use.
            row = &*found;
        }
        // Avatars share one template that the bank row then dresses, while hands and nails use a
        // template for each name: an entry "X" loads "Prefabs/Accessories/X".
        const std::string path = onAvatar ? std::string(k_accessoryTemplate) : std::string(k_accessoryTemplatePrefix) + entry.name;
        engine::SceneObject* object = world->Instantiate(path, in_target.m_parent);
        Accessory* accessory = object != nullptr ? object->GetComponent<Accessory>() : nullptr;
        if (accessory == nullptr) {
            engine::Log::Error(k_where, "template '{}' is missing or has no Accessory; '{}' is skipped", path, entry.name);
            // The object may exist but lack the component; it is destroyed so that no stray is
            // left in the scene.
            if (object != nullptr) world->Destroy(*object);
            continue;
        }
        // Hidden while it is set up, so that it does not show undressed or unattached.
        object->SetActive(false);
        if (row != nullptr) {
            accessory->SetAccessory(*row);
        } else {
            accessory->Name = entry.name;
        }
        std::unique_ptr<Attachment> attachment = AttachEntry(entry, *object, in_target, k_where);
        if (attachment == nullptr) {
            // Not yet in m_entries, so nothing else here would clean the object up.
            world->Destroy(*object);
            continue;
        }
        AddAccessory(*accessory, std::move(attachment));
        // Only the offsets are set so far; the object moves to its bone or strand at the next
        // UpdateAttachments.
        object->SetActive(true);
    }
}

void CharacterAttachments::ApplyStickers(const Data& in_data, const AttachmentTarget& in_target) {
    constexpr const char* k_where = "CharacterAttachments::ApplyData";
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    const StickerLookup* stickers = world->GetContext().Find<StickerLookup>();
    for (const CharacterAttachmentData& entry : in_data.stickers) {
        if (in_target.m_kind != AttachmentTarget::Kind::AVATAR && entry.attachmentType != AttachmentType::BONE) continue;
        const std::string atlas = entry.atlas.value_or("");
        // Without a registered lookup, or with one that has no m_exists function, each sticker is
        // taken as existing.
        if (stickers != nullptr && stickers->m_exists && !stickers->m_exists(atlas, entry.name)) {
            engine::Log::Warning(k_where, "sticker '{}' of '{}' is no longer in the game; it is skipped", entry.name, atlas);
            continue;
        }
        engine::SceneObject* object = world->Instantiate(k_stickerTemplate, in_target.m_parent);
        MakeUpSticker* sticker = object != nullptr ? object->GetComponent<MakeUpSticker>() : nullptr;
        if (sticker == nullptr) {
            engine::Log::Error(k_where, "template '{}' is missing or has no MakeUpSticker; '{}' is skipped", k_stickerTemplate, entry.name);
            if (object != nullptr) world->Destroy(*object);
            continue;
        }
        // Stickers always follow a bone (or the nail view), whatever type they were saved with.
        CharacterAttachmentData onBone = entry;
        // Changed on a copy, as the record is shared and read-only. A sticker saved without a bone
        // name is then skipped by AttachEntry, unless the target is a nail view.
        onBone.attachmentType = AttachmentType::BONE;
        std::unique_ptr<Attachment> attachment = AttachEntry(onBone, *object, in_target, k_where);
        if (attachment == nullptr) {
            world->Destroy(*object);
            continue;
        }
        sticker->ImageName = entry.name;
        sticker->Atlas = atlas;
        // The saved order is kept on the sticker, where CreateData reads it back.
        sticker->SortingOrder = entry.sortingOrder;
        ShowStickerImage(*object, atlas, entry.name);
        // The drawing order depends on the target: a sticker saved with 7 is drawn at 7 on an
        // avatar, at the hand's own order on a hand, and at 0 on a nail view.
        switch (in_target.m_kind) {
            case AttachmentTarget::Kind::AVATAR:
                if (auto* renderer = object->GetComponentInChildren<engine::SpriteRenderer>(true)) renderer->m_sortingOrder = entry.sortingOrder;
                break;
            case AttachmentTarget::Kind::HAND: sticker->SetSortingOrder(in_target.m_sortingOrder); break;
            case AttachmentTarget::Kind::NAIL_VIEW: sticker->SetSortingOrder(0); break;
        }
        // Added only once it is fully set up, so skipped stickers never reach the list or the
        // count.
        AddSticker(*sticker, std::move(attachment));
    }
}

} // namespace game
