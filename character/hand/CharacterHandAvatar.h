#pragma once
// The customer's hand in the nail scene: the hand skeleton object, its atlas (HandTextureSet),
// the hand model with the saved rings (CharacterHand), the nail layer and a small animation
// controller. Made and owned by CharacterHandAvatarService; lives until the service destroys
// it. Main thread only.

#include "engine/core/Ref.h"

#include <array>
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
class CharacterHand;
class CharacterNails;
class HandTextureSet;

class CharacterHandAvatar {
public:
    static constexpr std::array<float, 2> k_textureScaleForResourceLevel{0.5f, 1.0f};  // MEDIUM, HIGH

    // in_hand: the hand object (its SkeletonAnimation), placed under its container.
    CharacterHandAvatar(std::shared_ptr<Character> in_char, engine::SceneObject& in_hand, int in_level);
    ~CharacterHandAvatar();
    CharacterHandAvatar(const CharacterHandAvatar&) = delete;
    CharacterHandAvatar& operator=(const CharacterHandAvatar&) = delete;

    Character& GetChar() const { return *m_char; }
    CharacterHand& GetHand() const { return *m_hand; }
    CharacterNails& GetNails() const { return *m_nails; }
    engine::SceneObject* GetObject() const { return m_object.Get(); }
    engine::Transform* GetTrans() const;
    engine::SkeletonAnimation* GetSkeletonAnim() const { return m_skeletonAnim.Get(); }
    CharacterAnimationController& GetAnimController() const { return *m_animController; }
    HandTextureSet& GetTextureSet() const { return *m_textureSet; }
    int GetSortingOrder() const { return m_sortingOrder; }
    float GetTextureScale() const { return m_textureScale; }

    // The skeleton's, the rings' and the nails' attachments' order.
    void SetSortingOrder(int in_order);
    void Update();
    // The nails' attachments, then the hand's.
    void UpdateAttachments();
    // Shows or hides the hand object, then the nails' and the hand's attachments.
    void Enable(bool in_enable);
    // The nail layer's textures, then every texture of the hand atlas's owner label.
    void UnloadTextures();

private:
    // The record's nails (or five default ones), their attachments rebuilt, all composited.
    void BuildNails();
    void UpdateNailAttachments();
    void UnloadNailTextures();

    std::shared_ptr<Character> m_char;
    engine::Ref<engine::SceneObject> m_object;
    engine::Ref<engine::SkeletonAnimation> m_skeletonAnim;
    std::unique_ptr<CharacterAnimationController> m_animController;
    std::unique_ptr<HandTextureSet> m_textureSet;
    std::unique_ptr<CharacterHand> m_hand;
    std::unique_ptr<CharacterNails> m_nails;
    float m_textureScale = 1.0f;
    int m_sortingOrder = 0;
};

} // namespace game
