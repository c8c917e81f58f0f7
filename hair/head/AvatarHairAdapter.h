#pragma once
// The avatar's hair layer: the character's hair head prefab ("Prefabs/Hair/<name>_HairHead")
// placed at the centre of the rig's skull on its head bone (or the HairHead already under the
// rig), bound to the avatar, built from the record and handed to the avatar through IAvatarHair.
// The rig's painted hair is hidden while the strands are shown. Owns the head object (and the
// bone holder it made for it) and destroys them with itself. Main thread only.

#include "character/avatar/AvatarHair.h"

#include "engine/core/Ref.h"

#include <array>

namespace game {

class HairHead;

class AvatarHairAdapter final : public IAvatarHair {
public:
    static constexpr const char* k_prefabFolder = "Prefabs/Hair/";
    static constexpr const char* k_prefabSuffix = "_HairHead";
    static constexpr const char* k_headBone = "head";
    static constexpr const char* k_holderName = "HairHeadBone";
    // The rig's skull, as its head art draws it: a circle centred this far above the head bone
    // (the hair head layouts are authored around that centre, in rig units).
    static constexpr float k_skullCentreAboveHeadBone = 1.24f;
    // The rig's painted hair, hidden where the strands are shown.
    static constexpr std::array<const char*, 2> k_paintedHairSlots{"hair_back", "hair_front"};
    // The skeleton slot (and body atlas region) the stubble is drawn by, the same for every rig.
    static constexpr const char* k_stubbleSlot = "seamora/stubble";

    // in_holder: the object this adapter made to carry the head on the bone; null when the head
    // came with the rig.
    AvatarHairAdapter(HairHead& in_head, engine::SceneObject* in_holder);
    ~AvatarHairAdapter() override;

    // What the World's AvatarHairFactory runs (see AvatarHairFactory).
    static std::unique_ptr<IAvatarHair> Create(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, CharacterTextureSet& in_pages,
                                               int in_level, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                                               const std::string& in_hairTextureFile);

    HairHead* GetHead() const { return m_head.Get(); }

    void SetSortingOrder(int in_order) override;
    void UnloadTextures() override;
    void DeleteRoots() override;
    void SetFullMotionDampingFrames(int in_frames) override;
    HairHeadData CreateData() override;
    bool SaveTexture() override;
    std::unique_ptr<Attachment> AttachToStrand(engine::Transform& in_object, int in_strandIndex, float in_length) override;

private:
    engine::Ref<HairHead> m_head;
    engine::Ref<engine::SceneObject> m_holder;
};

} // namespace game
