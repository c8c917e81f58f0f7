#pragma once
// The character avatar's atlas pages: blank pages laid out like the master rig's atlas of the
// resource level, shared by every set of the same character (cache id = name + page), painted
// entirely by the clothing and make-up layers. Owned by the avatar. Main thread only.

#include "character/texture/RigTextureSet.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

class CharacterTextureSet final : public RigTextureSet {
public:
    static constexpr std::array<std::string_view, 2> k_placeholderAtlasDescFilePathsForResourceLevel{
        "CharacterMasterRig/Med/character_master_rig.atlas", "CharacterMasterRig/High/character_master_rig.atlas"};

    // in_level: 0 MEDIUM, 1 HIGH.
    CharacterTextureSet(std::string in_name, engine::SkeletonAnimation& in_anim, int in_level, bool in_displayOnly);

    int GetResourceLevel() const { return m_resourceLevel; }
    float GetTextureScale() const { return 1.0f; }
    bool IsDisplayOnly() const { return m_displayOnly; }
    // Paints the packaged item image in_itemTextureFilePath (+ ".bytes") into the slot's region.
    bool OverwriteRegion(std::string_view in_slotName, const std::string& in_itemTextureFilePath);
    using RigTextureSet::OverwriteRegion;
    // The pages become display-only, once.
    void ConvertToDisplayOnly();

private:
    int m_resourceLevel = 0;
    bool m_displayOnly = false;
};

} // namespace game
