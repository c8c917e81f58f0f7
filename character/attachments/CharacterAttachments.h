#pragma once
// The objects that hang on one body: accessories and stickers on a character avatar's head and
// bones, stickers and accessories on one nail, rings on a hand, and the hair salon's drips. It
// owns their attachments, updates them every frame, removes those that have finished falling
// (and their objects), and turns them into the character file's attachment record and back.
// Owned by the avatar layer that shows them (the character avatar, each nail, the hand), which
// updates it every late frame. Main thread only.

#include "character/attachments/Attachment.h"
#include "character/avatar/AvatarBody.h"
#include "character/model/CharacterRecords.h"

#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine { class SceneObject; class SkeletonAnimation; class Transform; }

namespace game {

class Accessory;
class MakeUpSticker;

// What a record is rebuilt on.
struct AttachmentTarget {
    enum class Kind { AVATAR = 0, HAND = 1, NAIL_VIEW = 2 };
    // A hair attachment of in_object on the strand of that hair index at that length; null when
    // the avatar has no such strand (or no hair).
    using StrandAttacher = std::function<std::unique_ptr<Attachment>(engine::Transform& in_object, int in_strandIndex, float in_length)>;

    Kind m_kind = Kind::AVATAR;
    engine::SkeletonAnimation* m_skeleton = nullptr;  // AVATAR and HAND: the bones objects follow
    engine::Transform* m_nailView = nullptr;          // NAIL_VIEW: the transform objects follow
    engine::SceneObject* m_parent = nullptr;          // where the objects are made (none: the scene root)
    int m_sortingOrder = 0;                           // HAND: the hand avatar's sorting order
    StrandAttacher m_attachToStrand;                  // AVATAR: HAIR accessories
};

// Shows in_image from in_atlas through the sprite setter below io_object (a UI sprite setter
// first, else a plain one); stickers and rings share it.
void ShowStickerImage(engine::SceneObject& io_object, const std::string& in_atlas, const std::string& in_image);

class CharacterAttachments {
public:
    using AttachmentPolicy = game::AttachmentPolicy;
    using Data = CharacterAttachmentsData;
    static constexpr int k_maxAccessories = 10;  // for accessories and, apart, for stickers
    static constexpr std::string_view k_accessoryBankPath = "Metadata/AccessoryBank";
    static constexpr std::string_view k_accessoryTemplate = "Prefabs/Accessories/Accessory";
    static constexpr std::string_view k_accessoryTemplatePrefix = "Prefabs/Accessories/";
    static constexpr std::string_view k_stickerTemplate = "Prefabs/MakeUp/MakeUpSticker";

    // One placed object, in creation order; exactly one of the component refs is set but for drips.
    struct Entry {
        std::unique_ptr<Attachment> m_attachment;
        engine::Ref<engine::SceneObject> m_object;
        engine::Ref<Accessory> m_accessory;
        engine::Ref<MakeUpSticker> m_sticker;
    };

    explicit CharacterAttachments(AttachmentPolicy in_policy = AttachmentPolicy::ALLOW_ALL) : m_attachmentPolicy(in_policy) {}
    CharacterAttachments(CharacterAttachments&&) noexcept;
    CharacterAttachments& operator=(CharacterAttachments&&) noexcept;
    ~CharacterAttachments();

    AttachmentPolicy GetPolicy() const { return m_attachmentPolicy; }
    // The tools that place objects ask first and place nothing when the answer is false.
    bool CanAddAccessory() const { return m_accessoryCount < k_maxAccessories; }
    bool CanAddSticker() const { return m_stickerCount < k_maxAccessories; }
    // Appends an object a tool placed; the container owns the attachment from now on.
    Attachment& AddAccessory(Accessory& io_accessory, std::unique_ptr<Attachment> in_attachment);
    Attachment& AddSticker(MakeUpSticker& io_sticker, std::unique_ptr<Attachment> in_attachment);
    Attachment& AddDrip(engine::SceneObject& io_object, std::unique_ptr<Attachment> in_attachment);
    // An accessory moved to a new place: its old attachment goes, the new one takes its entry.
    Attachment& ReplaceAccessoryAttachment(Accessory& io_accessory, std::unique_ptr<Attachment> in_attachment);

    // Shows or hides every object (last first).
    void EnableAttachments(bool in_enable);
    // The frame's step, last first: an attachment that reads NONE afterwards goes, with its object.
    // Allocates nothing.
    void UpdateAttachments();
    // Destroys every object (last first) and forgets them all.
    void ClearAllAttachments();
    // Every accessory, then every sticker.
    void SetSortingOrder(int in_order);
    // Stickers first, then accessories.
    void AdjustAll(const Attachment::Adjustment& in_adjustment);

    // The record of the objects now attached (falling ones are not saved); under
    // DISALLOW_ACCESSORIES the applied record's accessories are kept as they were.
    Data CreateData() const;
    // Rebuilds from a record on a target, starting empty. Entries whose accessory, sticker, bone
    // or strand no longer exists are skipped (logged); the rest are shown. False for no record.
    bool ApplyData(std::shared_ptr<const Data> in_data, const AttachmentTarget& in_target);

    // The placed objects in creation order; valid until the next change of the container.
    std::span<const Entry> GetEntries() const { return m_entries; }
    int GetAccessoryCount() const { return m_accessoryCount; }
    int GetStickerCount() const { return m_stickerCount; }

private:
    Attachment& Add(Entry in_entry);
    void ApplyAccessories(const Data& in_data, const AttachmentTarget& in_target);
    void ApplyStickers(const Data& in_data, const AttachmentTarget& in_target);
    // The attachment of a saved entry on the target; null (logged) when its bone or strand is not there.
    std::unique_ptr<Attachment> AttachEntry(const CharacterAttachmentData& in_entry, engine::SceneObject& in_object,
                                            const AttachmentTarget& in_target, const char* in_where) const;

    AttachmentPolicy m_attachmentPolicy;
    std::vector<Entry> m_entries;
    int m_accessoryCount = 0;
    int m_stickerCount = 0;
    std::shared_ptr<const Data> m_appliedData;
};

} // namespace game
