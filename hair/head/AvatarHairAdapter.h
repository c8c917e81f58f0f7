#pragma once
// The avatar's hair layer: the character's hair head prefab ("Prefabs/Hair/<name>_HairHead")
// placed on the rig's head bone (or the HairHead already under the rig), bound to the avatar,
// built from the record and handed to the avatar through IAvatarHair. Owns the head object and
// destroys it with itself. Main thread only.

#include "character/avatar/AvatarHair.h"

#include "engine/core/Ref.h"

namespace game {

class HairHead;

class AvatarHairAdapter final : public IAvatarHair {
public:
    static constexpr const char* k_prefabFolder = "Prefabs/Hair/";
    static constexpr const char* k_prefabSuffix = "_HairHead";
    static constexpr const char* k_headBone = "head";

    explicit AvatarHairAdapter(HairHead& in_head);
    ~AvatarHairAdapter() override;

    // What the World's AvatarHairFactory runs (see AvatarHairFactory).
    static std::unique_ptr<IAvatarHair> Create(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, CharacterTextureSet& in_pages,
                                               int in_level, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                                               const std::string& in_hairTextureFile);

    HairHead* GetHead() const { return m_head.Get(); }

    void SetSortingOrder(int in_order) override;
    void UnloadTextures() override;
    void DeleteRoots() override;
    HairHeadData CreateData() override;
    bool SaveTexture() override;
    std::unique_ptr<Attachment> AttachToStrand(engine::Transform& in_object, int in_strandIndex, float in_length) override;

private:
    engine::Ref<HairHead> m_head;
};

} // namespace game
