#pragma once
// The hand model of a hand avatar: the five fingers of the hand skeleton, at most one ring per
// finger on its ring-slot bone, a touch area over each nail tip (shown with a fading or pulsing
// highlight) and the per-character colouring of the skin parts. The rings are the character
// file's hand record. Ring and touch-area objects are placed under the hand's container, so they
// go with it. Owned by CharacterHandAvatar; lives as long as it. Main thread only.

#include "character/attachments/BoneAttachment.h"
#include "character/model/CharacterRecords.h"

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Bone;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace engine

namespace game {

class HandTextureSet;

class CharacterHand {
public:
    enum class NailTouchAreaAnimation { OFF = 0, ON = 1, PULSE = 2 };

    static constexpr std::size_t k_fingerCount = 5;
    static constexpr std::array<std::string_view, k_fingerCount> k_fingerNames{"thumb", "index", "middle", "ring_finger", "little"};
    static constexpr std::array<std::string_view, k_fingerCount> k_ringBones{"thumb_ring_slot", "index_ring_slot", "middle_ring_slot",
                                                                            "ring_finger_ring_slot", "little_ring_slot"};
    static constexpr std::array<std::string_view, k_fingerCount> k_nailTipBones{"thumb_bone_tip", "index_bone_tip", "middle_bone_tip",
                                                                               "ring_bone_tip", "little_bone_tip"};
    static constexpr std::string_view k_ringAtlas = "NailAccessories";
    static constexpr std::string_view k_ringTemplate = "Prefabs/MakeUp/MakeUpSticker";
    static constexpr std::string_view k_touchAreaTemplate = "Prefabs/Nails/NailTouchArea";
    static constexpr int k_ringSortingOrder = 2;
    static constexpr float k_ringSnapDistance = 4.0f;
    static constexpr glm::vec3 k_ringScale{1.875f, 1.875f, 1.875f};
    static constexpr float k_nailTouchAreaAnimationFadeSpeed = 2.0f;
    static constexpr float k_touchAreaAlpha = 0.75f;

    using Data = CharacterHandData;

    // in_container: where the ring and touch-area objects are placed.
    CharacterHand(std::string in_characterName, engine::SkeletonAnimation& in_skeletonAnim, HandTextureSet& in_textureSet,
                  engine::SceneObject& in_container);
    ~CharacterHand();
    CharacterHand(const CharacterHand&) = delete;
    CharacterHand& operator=(const CharacterHand&) = delete;

    // The rings of the record are made again (the record is kept as this hand's map). True.
    bool ApplyData(const Data& in_data);
    Data CreateData() const { return {m_rings}; }
    const std::map<std::string, std::string>& GetRings() const { return m_rings; }

    // A ring on in_bone (empty: the first vacant slot from the thumb). With in_rebuild the slot
    // may be taken and the record is left as it is. Null when no slot fits.
    engine::SceneObject* AddRing(const std::string& in_sprite, const std::string& in_bone, bool in_rebuild);
    // Moves a ring onto a vacant slot; false when in_bone is taken, unknown or missing.
    bool ReattachRing(engine::SceneObject& in_ring, const std::string& in_bone);
    // Forgets the ring on its slot (the object is left to the caller); false when it holds none.
    bool RemoveRing(engine::SceneObject& in_ring);
    // The nearest vacant slot closer than k_ringSnapDistance to a world point; -1 when none.
    int GetClosestVacantIndexedRingBone(glm::vec2 in_pos) const;
    const engine::Bone* GetIndexedRingBone(int in_index) const;
    std::string_view GetIndexedRingBoneName(int in_index) const;
    // The touch area of a nail (index 0..4), or null.
    engine::SceneObject* GetNailTouchArea(int in_nail) const;

    void SetNailTouchAreaVisibilityAnimationType(NailTouchAreaAnimation in_type);
    void SetNailTouchAreaVisibility(float in_value);
    float GetNailTouchAreaVisibility() const { return m_nailTouchAreaVisibility; }
    // Advances the highlight by the frame's GAME delta.
    void Update();
    void Update(float in_dt);
    void UpdateAttachments();
    void EnableAttachments(bool in_show);
    void SetSortingOrder(int in_order);

private:
    struct Placed {
        engine::Ref<engine::SceneObject> m_object;
        std::unique_ptr<BoneAttachment> m_attachment;
        std::string m_image;
        int m_slot = -1;
    };

    int SlotIndex(std::string_view in_bone) const;
    void AttachTo(Placed& io_ring, int in_slot);
    Placed* FindRing(const engine::SceneObject& in_ring);
    void CreateNailTouchAreas();
    void ApplyCharacterDataToTextureSet();
    void TintTouchAreas();

    std::string m_characterName;
    engine::Ref<engine::SkeletonAnimation> m_skeletonAnim;
    HandTextureSet& m_textureSet;
    engine::Ref<engine::SceneObject> m_container;
    std::map<std::string, std::string> m_rings;  // ring-slot bone → ring sprite: the saved record
    std::vector<std::unique_ptr<Placed>> m_ringObjects;
    std::vector<std::unique_ptr<Placed>> m_touchObjects;  // five touch areas, then five ring-slot trackers
    std::array<int, k_fingerCount> m_ringBones{-1, -1, -1, -1, -1};  // bone indexes; -1 when the skeleton lacks one
    std::vector<engine::Ref<engine::SpriteRenderer>> m_touchRenderers;
    NailTouchAreaAnimation m_nailTouchAreaAnimation = NailTouchAreaAnimation::OFF;
    float m_nailTouchAreaVisibility = 0.0f;
    float m_nailTouchAreaEffectTime = 0.0f;
    int m_sortingOrder = 0;
};

} // namespace game
