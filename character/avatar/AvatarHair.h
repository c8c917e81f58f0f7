#pragma once
// What the avatar needs of its hair. The hair head lives in the module above, so that module
// fills the World's AvatarHairFactory at start-up; without it every avatar shows the rig's
// packaged hair and has no hair layer.

#include "character/avatar/CharacterAvatar.h"
#include "character/model/HairData.h"

#include <functional>
#include <memory>
#include <string>

namespace engine { class SceneObject; class Transform; }

namespace game {

class Attachment;
class CharacterTextureSet;

class IAvatarHair {
public:
    virtual ~IAvatarHair() = default;
    virtual void SetSortingOrder(int in_order) = 0;
    virtual void UnloadTextures() = 0;
    // Deletes the roots and strands before the rig goes.
    virtual void DeleteRoots() = 0;
    virtual HairHeadData CreateData() = 0;
    // Writes the hair (and stubble) textures; false when read-only.
    virtual bool SaveTexture() = 0;
    // A hair accessory's attachment on a strand; null when there is no such strand.
    virtual std::unique_ptr<Attachment> AttachToStrand(engine::Transform& in_object, int in_strandIndex, float in_length) = 0;
    // Frames the strands follow the head rigidly; -1 holds it until set to 0 (her entrance).
    virtual void SetFullMotionDampingFrames(int in_frames) = 0;
};

// Binds and builds the hair head found under in_rig for in_char (read-only unless editing, not
// simulated in FIXED mode, its texture saved as in_hairTextureFile); in NONE mode removes the
// head and answers null, as it does when the rig has none.
struct AvatarHairFactory {
    std::function<std::unique_ptr<IAvatarHair>(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, CharacterTextureSet& in_pages,
                                               int in_level, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                                               const std::string& in_hairTextureFile)>
        m_create;
};

} // namespace game
