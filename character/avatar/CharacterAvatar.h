#pragma once
// A character on screen: an instance of the customer rig with everything that makes it this
// character in this look. In construction order: the animation controller, the character's own
// atlas pages, the clothing layer, the attachment layer, the hair, the make-up layer, each
// filled from the saved record. Edit flags say what the scene will change; what will not be
// edited is frozen to save memory. Made and owned by CharacterAvatarService; lives until the
// service destroys it. Main thread only.

#include "character/avatar/AvatarBody.h"

#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
class SkeletonAnimation;
class Transform;
} // namespace engine

namespace game {

class Character;
class CharacterAnimationController;
class CharacterAttachments;
class CharacterMakeUp;
class CharacterTextureSet;
class IAvatarHair;

class CharacterAvatar {
public:
    enum class HairMode { NORMAL = 0, FIXED = 1, NONE = 2 };

    static constexpr int k_editHair = 1;
    static constexpr int k_editBody = 2;
    static constexpr int k_editMakeup = 4;
    static constexpr int k_preRendered = 8;
    static constexpr int k_sortingOrderBackHairOffset = -10;
    static constexpr int k_sortingOrderFrontHairOffset = 10;

    // in_rig: the rig instance (its SkeletonAnimation); in_level 0 MEDIUM, 1 HIGH.
    CharacterAvatar(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, int in_level, AttachmentPolicy in_attachmentPolicy,
                    IAvatarBody::ClothingMode in_clothingMode, HairMode in_hairMode, int in_flags);
    ~CharacterAvatar();
    CharacterAvatar(const CharacterAvatar&) = delete;
    CharacterAvatar& operator=(const CharacterAvatar&) = delete;

    Character& GetChar() const { return *m_char; }
    // The rig instance and its parent container; null once destroyed.
    engine::SceneObject* GetRig() const { return m_rig.Get(); }
    engine::Transform* GetTrans() const;
    engine::SkeletonAnimation* GetSkeletonAnim() const { return m_skeletonAnim.Get(); }
    CharacterAnimationController& GetAnimController() const { return *m_animController; }
    CharacterTextureSet& GetTextureSet() const { return *m_textureSet; }
    // The clothing layer; null when no module provides one.
    IAvatarBody* GetBody() const { return m_body.get(); }
    CharacterAttachments& GetAttachments() const { return *m_attachments; }
    // The hair layer; null in hair mode NONE or when no module provides one (AvatarHair.h).
    IAvatarHair* GetHair() const { return m_hair.get(); }
    // The make-up layer; null for a pre-rendered avatar.
    CharacterMakeUp* GetMakeUp() const { return m_makeUp.get(); }
    int GetSortingOrder() const { return m_sortingOrder; }

    // Applies the order to the rig's renderer, the hair and the attachments.
    void SetSortingOrder(int in_order);
    // Releases the hair, page and make-up textures (every owner label of this avatar's layers).
    void UnloadTextures();
    // Adds in_label as an owner of the pages and make-up textures, so that they survive it.
    void AddReferenceToTextures(const std::string& in_label);
    // Halves the pages and the make-up textures.
    void ReduceTextures();
    // Updates the attachments after the frame's pose (the service calls it every late frame).
    void UpdateAttachments();
    // Tears the layers down before the rig goes: hair roots, then the attachment objects.
    void DestroyLayers();

private:
    // The layers that plug in beside the body; each is one call here.
    void BuildAttachments(AttachmentPolicy in_policy);
    void BuildHair(HairMode in_hairMode, int in_level, bool in_readOnly);
    void ApplyAttachments();
    void BuildMakeUp(int in_flags);

    std::shared_ptr<Character> m_char;
    engine::Ref<engine::SceneObject> m_rig;
    engine::Ref<engine::SkeletonAnimation> m_skeletonAnim;
    std::unique_ptr<CharacterAnimationController> m_animController;
    std::unique_ptr<CharacterTextureSet> m_textureSet;
    std::unique_ptr<IAvatarBody> m_body;
    std::unique_ptr<CharacterAttachments> m_attachments;
    std::unique_ptr<IAvatarHair> m_hair;
    std::unique_ptr<CharacterMakeUp> m_makeUp;
    int m_sortingOrder = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::CharacterAvatar::HairMode, NORMAL, FIXED, NONE);
